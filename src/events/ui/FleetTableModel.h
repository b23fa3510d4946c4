// The rows of the window "Обекти": one controller a row, each state a word in its cell and a
// colour behind it, and a sort key per column (Qt::UserRole) that sorts dates and days as numbers
// and the state column by urgency. A filter over it keeps the rows of a site name or a state.
#pragma once

#include "archive/FleetQuery.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <optional>
#include <vector>

namespace zrt::events {

enum FleetColumn {
    FleetColumnState,
    FleetColumnSite,
    FleetColumnController,
    FleetColumnDownload,
    FleetColumnSinceDownload,
    FleetColumnVisit,
    FleetColumnBattery,
    FleetColumnMaintenance,
    FleetColumnRecentEvents,
    FleetColumnProblems,
    FleetColumns
};

class FleetTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    static QString ColumnCaption(int column);
    // The window's fixed widths, which together fit a laptop's screen 1280 pixels wide.
    static int ColumnWidth(int column);

    // The rows most urgent first, as the fleet query hands them.
    void Replace(std::vector<archive::FleetRow> rows);
    const std::vector<archive::FleetRow>& Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVariant Text(const archive::FleetRow& row, int column) const;
    QVariant SortKey(int row, int column) const;

    std::vector<archive::FleetRow> rows_;
};

// The colour behind a state's word: red, orange, yellow, grey, green, light enough for black text.
QColor FleetStateColour(archive::FleetState state);

class FleetFilter final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // Rows whose site holds `text` (letter case aside); all for an empty text.
    void SetSiteText(const QString& text);
    // Rows of this state only; nothing: every row; `attention`: every row not in order.
    void SetState(std::optional<archive::FleetState> state, bool attention);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString siteText_;
    std::optional<archive::FleetState> state_;
    bool attention_ = false;
};

} // namespace zrt::events
