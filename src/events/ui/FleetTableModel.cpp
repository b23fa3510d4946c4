/*
 * Presents controllers as a flat table and narrows it by site and state. Rows come in as one whole
 * list through Replace, and data then answers the view role by role: words for display, a separate
 * key for sorting, and colours for the state and service cells. FleetFilter sits between this
 * model and a view and reads the rows directly rather than through data. Row numbers of the filter
 * and of the model therefore differ, and a caller has to map between them.
 */
#include "events/ui/FleetTableModel.h"

#include "archive/FleetText.h"

#include <QColor>
#include <array>

namespace zrt::events {

namespace {

struct ColumnLook {
    const char* caption;
    const char* toolTip;
    int width;
};

// Indexed directly by FleetColumn, so the entries must stand in the order of that enum. Too many
// entries fail to compile, but a forgotten one would leave a null caption and a width of 0 at the
// end. The widths add up to 1260 pixels.
constexpr std::array<ColumnLook, FleetColumns> Columns{{
    {"Състояние", "", 95},
    {"Обект", "", 110},
    {"Контролер", "Модел и версия", 80},
    {"Сваляне", "Последното сваляне на събитията", 110},
    {"Без сваляне", "Дни от последното сваляне", 95},
    {"Преглед", "Последният преглед", 110},
    {"Акумулатор", "Смяна на акумулатора до", 215},
    {"Профилактика", "Профилактика до", 215},
    {"Събития 7 дни", "Събития през последните 7 дни", 105},
    {"Проблеми", "Вдигнатото при последния преглед", 125},
}};

// Days as a number that sorts "none" after every real count.
constexpr qint64 NoDays = std::numeric_limits<qint64>::max();

// Ascending order puts the fewest days left first and a service without a day count last.
QVariant ServiceKey(const archive::ServiceDue& service) {
    return service.daysLeft ? *service.daysLeft : NoDays;
}

} // namespace

// The column must lie between 0 and FleetColumns - 1, as the array access is unchecked; headerData
// tests the section before it calls here.
QString FleetTableModel::ColumnCaption(int column) {
    return QString::fromUtf8(Columns[static_cast<std::size_t>(column)].caption);
}

int FleetTableModel::ColumnWidth(int column) {
    return Columns[static_cast<std::size_t>(column)].width;
}

// The switch has no default, so a compiler can warn when a new state lacks a colour. A value
// outside the enum gives an invalid QColor.
QColor FleetStateColour(archive::FleetState state) {
    switch (state) {
    case archive::FleetState::Problem:
        return QColor(0xF4, 0xC7, 0xC3);
    case archive::FleetState::Overdue:
        return QColor(0xFC, 0xD9, 0xB0);
    case archive::FleetState::Soon:
        return QColor(0xFF, 0xF2, 0xCC);
    case archive::FleetState::NoVisit:
        return QColor(0xE0, 0xE0, 0xE0);
    case archive::FleetState::Ok:
        return QColor(0xD9, 0xEA, 0xD3);
    }
    return {};
}

// The reset tells the filter and the views to drop their indexes, so a view loses its current row
// here and the caller has to choose one again. Rows references taken earlier must not be used
// afterwards.
void FleetTableModel::Replace(std::vector<archive::FleetRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// A valid parent means a cell, and cells of a flat table have no children.
int FleetTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FleetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FleetColumns;
}

QVariant FleetTableModel::Text(const archive::FleetRow& row, int column) const {
    switch (column) {
    case FleetColumnState:
        return archive::FleetStateWord(row.state);
    case FleetColumnSite:
        return row.site;
    case FleetColumnController:
        // Model "A" with version "2" reads "A-2".
        return row.controller.model + u'-' + row.controller.version;
    case FleetColumnDownload:
        return archive::LocalTimeText(row.lastDownload);
    case FleetColumnSinceDownload:
        return archive::SinceDownloadText(row);
    case FleetColumnVisit:
        return archive::LocalTimeText(row.lastVisit);
    case FleetColumnBattery:
        return archive::ServiceText(row.battery);
    case FleetColumnMaintenance:
        return archive::ServiceText(row.maintenance);
    case FleetColumnRecentEvents:
        return QString::number(row.recentEvents);
    case FleetColumnProblems:
        return row.problems.isEmpty() ? QStringLiteral("няма")
                                      : row.problems.join(QStringLiteral("; "));
    }
    return {};
}

// Keys are numbers where the shown text would sort wrongly: as text, "10" comes before "9". Within
// one column the key keeps one type, so that the filter can compare any two rows.
QVariant FleetTableModel::SortKey(int index, int column) const {
    const archive::FleetRow& row = rows_[static_cast<std::size_t>(index)];
    switch (column) {
    case FleetColumnState:
        // The query's own order is the order of urgency.
        return index;
    // A controller without a download gets 0 and so sorts before every date after 1970. In the
    // days column it gets NoDays and sorts after every real count; both orders treat it as longest
    // ago.
    case FleetColumnDownload:
        return row.lastDownload.isValid() ? row.lastDownload.toSecsSinceEpoch() : qint64(0);
    case FleetColumnSinceDownload:
        return row.daysSinceDownload.value_or(NoDays);
    case FleetColumnVisit:
        return row.lastVisit.isValid() ? row.lastVisit.toSecsSinceEpoch() : qint64(0);
    case FleetColumnBattery:
        return ServiceKey(row.battery);
    case FleetColumnMaintenance:
        return ServiceKey(row.maintenance);
    case FleetColumnRecentEvents:
        return row.recentEvents;
    // Sorts by how many problems there are, not by their wording.
    case FleetColumnProblems:
        return static_cast<qint64>(row.problems.size());
    }
    // Site and controller have no key of their own and sort by their text.
    return Text(row, column);
}

QVariant FleetTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const archive::FleetRow& row = rows_[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return Text(row, column);
    // The service and problem texts can outgrow their fixed columns, so the tooltip repeats them
    // in full.
    case Qt::ToolTipRole:
        return column == FleetColumnProblems || column == FleetColumnBattery ||
                       column == FleetColumnMaintenance
                   ? Text(row, column)
                   : QVariant();
    case Qt::UserRole:
        return SortKey(index.row(), column);
    case Qt::BackgroundRole:
        if (column == FleetColumnState)
            return FleetStateColour(row.state);
        // A service that is not known keeps the plain background, so its state is not shown as if
        // it counted.
        if (column == FleetColumnBattery && row.battery.known)
            return FleetStateColour(row.battery.state);
        if (column == FleetColumnMaintenance && row.maintenance.known)
            return FleetStateColour(row.maintenance.state);
        return {};
    // These conditions mirror those of the background above; change both together, or a dark theme
    // may put light text on a light colour.
    case Qt::ForegroundRole:
        // Black on the light state colours, whatever the desktop's theme.
        if (column == FleetColumnState || (column == FleetColumnBattery && row.battery.known) ||
            (column == FleetColumnMaintenance && row.maintenance.known))
            return QColor(Qt::black);
        return {};
    default:
        return {};
    }
}

QVariant FleetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= FleetColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return ColumnCaption(section);
    if (role == Qt::ToolTipRole)
        return QString::fromUtf8(Columns[static_cast<std::size_t>(section)].toolTip);
    return {};
}

// Trimming makes "  north " match like "north", and a text of spaces alone shows every row.
void FleetFilter::SetSiteText(const QString& text) {
    siteText_ = text.trimmed();
    invalidateFilter();
}

void FleetFilter::SetState(std::optional<archive::FleetState> state, bool attention) {
    state_ = state;
    attention_ = attention;
    invalidateFilter();
}

// Both conditions must hold, so attention together with the state Ok would show nothing. The
// source model must be a FleetTableModel, since the cast is unchecked, and sourceRow counts in
// that model's order, not in the order shown.
bool FleetFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const auto* model = static_cast<const FleetTableModel*>(sourceModel());
    const archive::FleetRow& row = model->Rows()[static_cast<std::size_t>(sourceRow)];
    if (!siteText_.isEmpty() && !row.site.contains(siteText_, Qt::CaseInsensitive))
        return false;
    if (attention_ && row.state == archive::FleetState::Ok)
        return false;
    return !state_ || row.state == *state_;
}

} // namespace zrt::events
