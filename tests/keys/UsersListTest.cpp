// The users list without its window: proposals, look-ups, the shown empty row, deleting and the
// two sorts with their toggles.
#include "keys/core/UsersList.h"

#include <gtest/gtest.h>
#include <memory>

namespace zrt::keys {
namespace {

// The list is a Qt item model, which can be neither copied nor moved, so it is handed over by
// pointer.
std::unique_ptr<UsersList> ListOf(const UserRows& users) {
    auto list = std::make_unique<UsersList>();
    list->SetUsers(users);
    return list;
}

// Reads the cells as a view would, so an empty list gives one empty string for its placeholder row
// and not an empty column.
QStringList Column(const UsersList& list, int column) {
    QStringList cells;
    for (int row = 0; row < list.rowCount(); ++row)
        cells.append(list.index(row, column).data().toString());
    return cells;
}

TEST(UsersList, AnEmptyListShowsOneEmptyRowAndAddingFillsIt) {
    UsersList list;
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(Column(list, UsersList::ColumnSequence), QStringList{""});
    // The first user takes the place of the empty row, so the row count stays at 1; the second
    // user is the first to raise it.
    list.Append({"5", "Иван"});
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(Column(list, UsersList::ColumnSequence), QStringList{"1"});
    EXPECT_EQ(Column(list, UsersList::ColumnName), QStringList{"Иван"});
    list.Append({"6", "Петър"});
    EXPECT_EQ(Column(list, UsersList::ColumnSequence), (QStringList{"1", "2"}));
    EXPECT_EQ(list.headerData(1, Qt::Horizontal).toString(), "Кл. Ном.");
}

TEST(UsersList, ProposesTheSmallestFreeKeyNumber) {
    // With 1, 2 and 4 taken the gap at 3 is proposed, not 5, the number after the largest.
    EXPECT_EQ(ListOf({{"1", "a"}, {"2", "b"}, {"4", "c"}})->ProposedKeyNumber(), 3);
    EXPECT_EQ(ListOf({})->ProposedKeyNumber(), 1);
    // "01" is not the text of 1.
    EXPECT_EQ(ListOf({{"01", "a"}})->ProposedKeyNumber(), 1);
}

TEST(UsersList, FindUserNameComparesTheDecimalTextExactly) {
    // Row 0 holds "042", which is not the text of 42, so the match is row 1. Row 2 carries 42 as
    // well, but the first match wins.
    const auto owned = ListOf({{"042", "Нула"}, {"42", "Четирийсет"}, {"42", "Втори"}});
    const UsersList& list = *owned;
    EXPECT_EQ(list.FindUserName(42), "Четирийсет");
    EXPECT_EQ(list.FindUserRow(42), 1);
    EXPECT_EQ(list.FindUserName(7), "");
    EXPECT_EQ(list.FindUserRow(7), -1);
}

TEST(UsersList, DeletingKeepsTheNumberingInRowOrder) {
    auto threeOwned = ListOf({{"1", "a"}, {"2", "b"}, {"3", "c"}});
    UsersList& three = *threeOwned;
    // RemoveUser takes a row counted from 0, so this removes "b". The sequence column follows the
    // rows, and "c" moves from 3 to 2.
    three.RemoveUser(1);
    EXPECT_EQ(Column(three, UsersList::ColumnSequence), (QStringList{"1", "2"}));
    EXPECT_EQ(Column(three, UsersList::ColumnName), (QStringList{"a", "c"}));

    auto oneOwned = ListOf({{"1", "a"}});
    UsersList& one = *oneOwned;
    one.RemoveUser(0);
    // The placeholder row keeps rowCount at 1, so IsEmpty is the way to ask whether there are
    // users.
    EXPECT_TRUE(one.IsEmpty());
    EXPECT_EQ(one.rowCount(), 1);
    EXPECT_EQ(Column(one, UsersList::ColumnKeyNumber), QStringList{""});
}

TEST(UsersList, KeyNumbersSortAsNumbers) {
    auto owned = ListOf({{"10", "a"}, {"1000", "b"}, {"2", "c"}, {"999", "d"}, {"007", "e"}});
    UsersList& list = *owned;
    // Sorted as text, "10" and "1000" would come before "2". The sort also rewrites the key
    // numbers in plain decimal, so "007" comes back as "7".
    ASSERT_FALSE(list.SortStaff(SortColumn::KeyNumber));
    EXPECT_EQ(Column(list, UsersList::ColumnKeyNumber),
              (QStringList{"2", "7", "10", "999", "1000"}));
    EXPECT_EQ(list.KeyNumberSort(), SortState::Ascending);
    ASSERT_FALSE(list.SortStaff(SortColumn::KeyNumber));
    EXPECT_EQ(Column(list, UsersList::ColumnKeyNumber),
              (QStringList{"1000", "999", "10", "7", "2"}));
    EXPECT_EQ(list.KeyNumberSort(), SortState::Descending);
    EXPECT_EQ(list.NameSort(), SortState::NotSorted);
}

TEST(UsersList, NameClicksSortUpDownUpIgnoringCaseAndKeepTiesInOrder) {
    auto owned = ListOf({{"1", "борис"}, {"2", "Ана"}, {"3", "Борис"}, {"4", "ана"}});
    UsersList& list = *owned;
    // Equal names keep the order they had in both directions. Descending therefore gives 1, 3, 2,
    // 4; simply reversing the ascending 2, 4, 1, 3 would give 3, 1, 4, 2.
    const QList<QStringList> expectedKeys{
        {"2", "4", "1", "3"}, {"1", "3", "2", "4"}, {"2", "4", "1", "3"}};
    for (const QStringList& keys : expectedKeys) {
        ASSERT_FALSE(list.SortStaff(SortColumn::Name));
        EXPECT_EQ(Column(list, UsersList::ColumnKeyNumber), keys);
    }
    EXPECT_EQ(list.NameSort(), SortState::Ascending);
}

TEST(UsersList, ASortMeetingAKeyNumberThatIsNoNumberNamesTheRowAndChangesNothing) {
    auto owned = ListOf({{"3", "a"}, {"x1", "b"}, {"1", "c"}});
    UsersList& list = *owned;
    // The sort by name checks the key numbers too, though it does not order by them. Row 2 in the
    // message is counted from 1, and a refused sort leaves both toggles where they were.
    for (const SortColumn column : {SortColumn::KeyNumber, SortColumn::Name}) {
        const std::optional<QString> problem = list.SortStaff(column);
        ASSERT_TRUE(problem);
        EXPECT_TRUE(problem->contains("ред 2")) << problem->toStdString();
        EXPECT_TRUE(problem->contains("„x1“")) << problem->toStdString();
        EXPECT_EQ(Column(list, UsersList::ColumnKeyNumber), (QStringList{"3", "x1", "1"}));
    }
    EXPECT_EQ(list.KeyNumberSort(), SortState::NotSorted);
    EXPECT_EQ(list.NameSort(), SortState::NotSorted);
}

TEST(UsersList, AnEmptyListSortsToNothingWithoutComplaint) {
    UsersList list;
    // The empty row on show is not a user, so its empty key number must not be reported as a bad
    // one.
    EXPECT_FALSE(list.SortByKeyNumberAscending());
    EXPECT_TRUE(list.IsEmpty());
}

} // namespace
} // namespace zrt::keys
