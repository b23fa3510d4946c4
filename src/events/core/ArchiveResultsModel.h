// The rows an archive search found, as the archive window's table shows them: when, site,
// controller, address, group, event, key number and the holder's name at the read.
#pragma once

#include "archive/ArchiveTypes.h"

#include <QAbstractTableModel>
#include <vector>

namespace zrt::events {

enum ArchiveColumn {
    ArchiveColumnTime,
    ArchiveColumnSite,
    ArchiveColumnController,
    ArchiveColumnAddress,
    ArchiveColumnGroup,
    ArchiveColumnEvent,
    ArchiveColumnKey,
    ArchiveColumnHolder,
    ArchiveColumns
};

// "Време": the controller's date and time in the form of the event window, or "№ " and the
// record's number when it has none.
QString ArchivedTimeText(const archive::ArchivedEvent& event);
// "Контролер": model-version, production date and QC mark.
QString ControllerText(const archive::ControllerIdentity& controller);

class ArchiveResultsModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    static QString ColumnCaption(int column);
    static int ColumnWidth(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void Replace(std::vector<archive::ArchiveRow> rows);
    const std::vector<archive::ArchiveRow>& Rows() const { return rows_; }

private:
    std::vector<archive::ArchiveRow> rows_;
};

} // namespace zrt::events
