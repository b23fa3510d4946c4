// The rows the event window shows: appended rows wait for Publish, in order and whole; a reset
// of the table shows at once.
#include "events/core/ShownRows.h"
#include "events/core/EventTableModel.h"

#include <gtest/gtest.h>

namespace zrt::events {
namespace {

// The number column stays empty here, yet the test expects "3" for the third row: numbering
// follows from the position, not from the caller.
EventRow Row(const char* name) {
    return EventRow{{QString(), "10.12.12 10:17:56", "Ключ Верен", "Верен Ключ от вън", "42",
                     QString::fromUtf8(name)}};
}

TEST(ShownRows, AppendedRowsShowWhenPublishedAndAResetShowsAtOnce) {
    EventTableModel table;
    table.Append(Row("преди"));
    ShownRows shown(table);
    EXPECT_EQ(shown.rowCount(), 1);
    EXPECT_EQ(shown.columnCount(), EventColumns);
    EXPECT_EQ(shown.headerData(ColumnTime, Qt::Horizontal).toString(), "Време");

    int inserted = 0;
    // One row is already shown, so a batch of two must be announced as rows 1 to 2.
    QObject::connect(&shown, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) {
                         EXPECT_EQ(first, 1);
                         EXPECT_EQ(last, 2);
                         ++inserted;
                     });
    table.Append(Row("Иван"));
    table.Append(Row("Мария"));
    EXPECT_EQ(shown.rowCount(), 1);
    EXPECT_EQ(shown.Waiting(), 2);
    // The table already holds this row, but a view must not reach it before it is announced.
    EXPECT_FALSE(shown.data(shown.index(1, ColumnName)).isValid());

    shown.Publish();
    shown.Publish();
    EXPECT_EQ(inserted, 1) << "one notice for the batch, none for nothing new";
    EXPECT_EQ(shown.rowCount(), 3);
    EXPECT_EQ(shown.data(shown.index(2, ColumnName)).toString(), "Мария");
    EXPECT_EQ(shown.data(shown.index(2, ColumnNumber)).toString(), "3");

    // A row is left waiting on purpose: Clear has to drop it too, or the waiting count would point
    // at rows the table no longer has.
    table.Append(Row("чака"));
    table.Clear();
    EXPECT_EQ(shown.rowCount(), 0);
    EXPECT_EQ(shown.Waiting(), 0);
    table.Replace({Row("файл 1"), Row("файл 2")});
    EXPECT_EQ(shown.rowCount(), 2) << "a loaded file shows at once";
}

} // namespace
} // namespace zrt::events
