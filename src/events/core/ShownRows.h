// The event table as the window shows it. A read appends a row for every reply, forty a second
// at the wire's speed; showing each at once repaints the grid as often, and a reply that arrives
// while the main thread paints waits for it, holding the communication thread and the line. The
// rows appended are shown when Publish() says so: a few times a second, right after a reply, while
// the line carries the next exchange. Every row reaches the grid, in order; a reset of the table
// (a new read, a loaded file) shows at once.
#pragma once

#include <QAbstractTableModel>

namespace zrt::events {

class ShownRows final : public QAbstractTableModel {
    Q_OBJECT
public:
    // `source` only appends rows or resets; it outlives this model.
    explicit ShownRows(QAbstractItemModel& source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Rows appended to the source and not shown yet.
    int Waiting() const { return source_.rowCount() - shown_; }
    // Shows every row the source holds.
    void Publish();

private:
    QAbstractItemModel& source_;
    int shown_ = 0;
};

} // namespace zrt::events
