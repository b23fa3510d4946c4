// The users list: who holds which key number. It lives for the whole run of the program; the
// users window edits it, the keys window offers its names beside key numbers and the event memory
// names the user of a key with FindUserName. It is the table model the users window shows, so an
// empty list shows as one empty row, as the users have always seen it.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zrt::keys {

struct UserRow {
    // Decimal text, as the list and its files hold it.
    QString keyNumber;
    QString name;

    bool operator==(const UserRow&) const = default;
};

using UserRows = std::vector<UserRow>;

// The two sort toggles: not sorted since the last load, last sorted ascending, or descending.
enum class SortState { NotSorted = 0, Ascending = 1, Descending = 2 };
enum class SortColumn { KeyNumber, Name };

class UsersList final : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ColumnSequence = 0;
    static constexpr int ColumnKeyNumber = 1;
    static constexpr int ColumnName = 2;

    explicit UsersList(QObject* parent = nullptr);

    // --- The users ------------------------------------------------------------------------
    const UserRows& Users() const { return users_; }
    int UserCount() const { return static_cast<int>(users_.size()); }
    bool IsEmpty() const { return users_.empty(); }
    // The names in row order (the name lists of the keys window).
    QStringList Names() const;

    // The name of the first user whose key number is exactly the decimal text of `keyNumber`
    // ("42" matches, "042" does not); empty when none.
    QString FindUserName(int keyNumber) const;
    // The row of that user, or -1.
    int FindUserRow(int keyNumber) const;
    // The smallest number from 1 up that no user carries.
    int ProposedKeyNumber() const;

    // --- Changes --------------------------------------------------------------------------
    void Clear();
    void Append(const UserRow& user);
    void SetUser(int row, const UserRow& user);
    void RemoveUser(int row);
    void SetUsers(UserRows users);

    // Sorts by a column in the direction its toggle gives next (ascending from "not sorted" or
    // "descending", else descending). A key number that is not a whole number stops the sort
    // with a message naming its row, and nothing changes.
    std::optional<QString> SortStaff(SortColumn column);
    // Ascending by key number whatever the toggle was (before a save); the toggle says so after.
    std::optional<QString> SortByKeyNumberAscending();
    SortState KeyNumberSort() const { return keySort_; }
    SortState NameSort() const { return nameSort_; }
    void ResetSortToggles();

    // --- QAbstractTableModel --------------------------------------------------------------
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::optional<QString> Sort(SortColumn column, bool ascending);

    UserRows users_;
    SortState keySort_ = SortState::NotSorted;
    SortState nameSort_ = SortState::NotSorted;
};

// A key number as the list holds it: the whole number of the text, or nothing (surrounding
// spaces and a sign are allowed).
std::optional<int> KeyNumberValue(const QString& text);

} // namespace zrt::keys
