// The event table: its own vector of rows under a QAbstractTableModel, so that a whole-memory read
// of 10,002 records appends each row in O(1) (one insert notification, no work over the table).
// Reads, the file save and the file load all go through it; no file code touches a widget.
#pragma once

#include "events/core/EventRow.h"

#include <QAbstractTableModel>
#include <vector>

namespace zrt::events {

class EventTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit EventTableModel(QObject* parent = nullptr);

    // The header captions of the six columns and their widths in pixels.
    static QString ColumnCaption(int column);
    static int ColumnWidth(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Appends a decoded row; its "Ном." becomes the number of rows the table then holds.
    void Append(EventRow row);
    void Clear();
    // A loaded file: the table takes exactly these rows, as they are (no renumbering).
    void Replace(std::vector<EventRow> rows);

    int Count() const { return static_cast<int>(rows_.size()); }
    const EventRow& Row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
    const std::vector<EventRow>& Rows() const { return rows_; }

private:
    std::vector<EventRow> rows_;
};

} // namespace zrt::events
