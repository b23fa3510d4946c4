/*
 * Holds the event rows and serves them to views as plain text cells under fixed captions. Each
 * change to the rows stands between the matching begin and end calls of QAbstractItemModel, which
 * views need to stay in step with the vector. Append numbers a row by its position, while Replace
 * keeps the numbers that came with the rows.
 */
#include "events/core/EventTableModel.h"

#include <array>

namespace zrt::events {

namespace {

struct ColumnLook {
    const char* caption;
    int width;
};

constexpr std::array<ColumnLook, EventColumns> Columns{{
    {"Ном.", 40},
    {"Време", 120},
    {"Събитие група", 170},
    {"Събитие", 195},
    {"Кл. Идент.", 93},
    {"Име", 275},
}};

} // namespace

EventTableModel::EventTableModel(QObject* parent) : QAbstractTableModel(parent) {
    // A whole memory's worth up front: no reallocation while a read runs.
    rows_.reserve(10002);
}

// A column outside the table makes at() throw; a negative one becomes a huge index and throws too.
QString EventTableModel::ColumnCaption(int column) {
    return QString::fromUtf8(Columns.at(static_cast<std::size_t>(column)).caption);
}

int EventTableModel::ColumnWidth(int column) {
    return Columns.at(static_cast<std::size_t>(column)).width;
}

// A valid parent is a cell, and cells of a flat table have no children.
int EventTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

int EventTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : EventColumns;
}

QVariant EventTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count() || index.column() >= EventColumns)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return Row(index.row())[static_cast<std::size_t>(index.column())];
    return {};
}

QVariant EventTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section >= 0 && section < EventColumns &&
        (role == Qt::DisplayRole || role == Qt::AccessibleTextRole))
        return ColumnCaption(section);
    // Counts positions, so after Replace it can differ from the number cell of the same row.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

void EventTableModel::Append(EventRow row) {
    // Taken before the insertion: with 5 rows held, the new one goes to index 5 and is numbered 6.
    const int at = Count();
    row[ColumnNumber] = QString::number(at + 1);
    beginInsertRows({}, at, at);
    rows_.push_back(std::move(row));
    endInsertRows();
}

void EventTableModel::Clear() {
    if (rows_.empty())
        return;
    beginResetModel();
    // clear() leaves the vector's capacity as it was, so later appends reuse that room.
    rows_.clear();
    endResetModel();
}

void EventTableModel::Replace(std::vector<EventRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

} // namespace zrt::events
