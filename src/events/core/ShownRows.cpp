/*
 * Shows the leading rows of another model and holds back rows added to it until Publish is called,
 * so many appends reach the views as one insertion. Resets pass through at once, and changes to
 * cells are passed on for the shown rows. The source must outlive this object and, between resets,
 * grow only at its end, since shown_ is just a count of leading rows.
 */
#include "events/core/ShownRows.h"

#include <algorithm>

namespace zrt::events {

ShownRows::ShownRows(QAbstractItemModel& source, QObject* parent)
    : QAbstractTableModel(parent), source_(source), shown_(source.rowCount()) {
    connect(&source_, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { beginResetModel(); });
    connect(&source_, &QAbstractItemModel::modelReset, this, [this] {
        shown_ = source_.rowCount();
        endResetModel();
    });
    connect(&source_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                // Clipped to what views know: with 100 rows shown, a change of rows 95 to 120 is
                // announced as 95 to 99.
                if (from.row() < shown_)
                    emit dataChanged(index(from.row(), from.column()),
                                     index(std::min(to.row(), shown_ - 1), to.column()), roles);
            });
}

int ShownRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_;
}

int ShownRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : source_.columnCount();
}

QVariant ShownRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shown_)
        return {};
    // An index belongs to the model that made it, so the source needs one of its own.
    return source_.data(source_.index(index.row(), index.column()), role);
}

QVariant ShownRows::headerData(int section, Qt::Orientation orientation, int role) const {
    return source_.headerData(section, orientation, role);
}

void ShownRows::Publish() {
    const int count = source_.rowCount();
    // Nothing new: an insertion whose last row lies before its first is not allowed.
    if (count <= shown_)
        return;
    // With 100 shown and 130 in the source, rows 100 to 129 are announced together.
    beginInsertRows({}, shown_, count - 1);
    shown_ = count;
    endInsertRows();
}

} // namespace zrt::events
