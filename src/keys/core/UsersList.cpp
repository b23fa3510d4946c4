/*
 * Holds the users as rows of a Qt table model and edits, searches and sorts them. An empty list is
 * shown as one blank row, so the view has a row while users_ has none; rowCount, data, Append and
 * RemoveUser must agree on this. Changes to users_ go through methods that send the matching model
 * signals. Sorting builds a complete new list and installs it through SetUsers, so a failed sort
 * changes nothing.
 */
#include "keys/core/UsersList.h"

#include <QCollator>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>

namespace zrt::keys {

namespace {

QString NotANumberMessage(int row, const QString& keyNumber) {
    return QStringLiteral("Потребителят на ред ") + QString::number(row + 1) +
           QStringLiteral(" има номер на ключ „") + keyNumber +
           QStringLiteral("“, който не е цяло число. Поправете го и подредете отново; "
                          "списъкът не е променен.");
}

// A column not yet sorted starts ascending, and from then on the direction alternates.
SortState Next(SortState state) {
    return state == SortState::Ascending ? SortState::Descending : SortState::Ascending;
}

} // namespace

std::optional<int> KeyNumberValue(const QString& text) {
    // Nine digits at most, so the value always fits an int and toInt cannot overflow. " +7 " gives
    // 7; "1234567890", "7a" and an empty text give nothing.
    static const QRegularExpression wholeNumber(QStringLiteral("^\\s*([+-]?\\d{1,9})\\s*$"));
    const QRegularExpressionMatch match = wholeNumber.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

UsersList::UsersList(QObject* parent) : QAbstractTableModel(parent) {}

QStringList UsersList::Names() const {
    QStringList names;
    for (const UserRow& user : users_)
        names.append(user.name);
    return names;
}

QString UsersList::FindUserName(int keyNumber) const {
    const int row = FindUserRow(keyNumber);
    return row < 0 ? QString() : users_[static_cast<std::size_t>(row)].name;
}

// The number is compared as plain decimal text with the stored text; the first match in list order
// counts, and -1 means none.
int UsersList::FindUserRow(int keyNumber) const {
    const QString text = QString::number(keyNumber);
    const auto found = std::find_if(users_.begin(), users_.end(),
                                    [&](const UserRow& user) { return user.keyNumber == text; });
    return found == users_.end() ? -1 : static_cast<int>(found - users_.begin());
}

// Gives the lowest free number from 1 up: with 1, 2 and 4 taken it is 3. The loop ends because the
// list is finite.
int UsersList::ProposedKeyNumber() const {
    int candidate = 1;
    while (FindUserRow(candidate) >= 0)
        ++candidate;
    return candidate;
}

void UsersList::Clear() {
    SetUsers({});
}

void UsersList::Append(const UserRow& user) {
    if (users_.empty()) {
        // The empty list's one shown row becomes the first user.
        users_.push_back(user);
        emit dataChanged(index(0, 0), index(0, ColumnName));
        return;
    }
    const int row = UserCount();
    // The new row's place is announced before users_ grows, as the model's begin and end calls
    // require.
    beginInsertRows({}, row, row);
    users_.push_back(user);
    endInsertRows();
}

void UsersList::SetUser(int row, const UserRow& user) {
    if (row < 0 || row >= UserCount())
        return;
    users_[static_cast<std::size_t>(row)] = user;
    emit dataChanged(index(row, 0), index(row, ColumnName));
}

void UsersList::RemoveUser(int row) {
    if (row < 0 || row >= UserCount())
        return;
    // The shown row count stays at one when the last user goes, so this is a change of the row's
    // contents and not a removal.
    if (users_.size() == 1) {
        users_.clear();
        emit dataChanged(index(0, 0), index(0, ColumnName));
        return;
    }
    beginRemoveRows({}, row, row);
    users_.erase(users_.begin() + row);
    endRemoveRows();
    // The rows below moved up: their sequence numbers follow their places.
    if (row < UserCount())
        emit dataChanged(index(row, ColumnSequence), index(UserCount() - 1, ColumnSequence));
}

void UsersList::SetUsers(UserRows users) {
    // A reset makes views drop their selection and persistent indexes, so a caller that wants to
    // keep the selected user must restore it.
    beginResetModel();
    users_ = std::move(users);
    endResetModel();
}

void UsersList::ResetSortToggles() {
    keySort_ = nameSort_ = SortState::NotSorted;
}

// Each column has its own toggle, and sorting by one leaves the other as it was. The toggle moves
// only after a successful sort, so a retry after a bad number goes in the same direction.
std::optional<QString> UsersList::SortStaff(SortColumn column) {
    SortState& toggle = column == SortColumn::KeyNumber ? keySort_ : nameSort_;
    const SortState next = Next(toggle);
    if (auto problem = Sort(column, next == SortState::Ascending))
        return problem;
    toggle = next;
    return std::nullopt;
}

std::optional<QString> UsersList::SortByKeyNumberAscending() {
    if (auto problem = Sort(SortColumn::KeyNumber, true))
        return problem;
    // The toggle is set as well, so the next SortStaff by key number sorts descending.
    keySort_ = SortState::Ascending;
    return std::nullopt;
}

std::optional<QString> UsersList::Sort(SortColumn column, bool ascending) {
    std::vector<int> values;
    values.reserve(users_.size());
    // Every key number must be readable, even for a sort by name, because the numbers are written
    // back in plain form below ("007" becomes "7").
    for (std::size_t row = 0; row < users_.size(); ++row) {
        const std::optional<int> value = KeyNumberValue(users_[row].keyNumber);
        if (!value)
            return NotANumberMessage(static_cast<int>(row), users_[row].keyNumber);
        values.push_back(*value);
    }
    // Row indexes are sorted in place of the users, so `values` and users_ stay matched by row
    // during the comparisons.
    std::vector<std::size_t> order(users_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Rows that compare equal keep their order, in both directions.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // The numbers are compared and not subtracted, which leaves no overflow to consider. For
        // keys 3, 1, 3 the order is rows 1, 0, 2 ascending and 0, 2, 1 descending.
        const int compared = column == SortColumn::KeyNumber
                                 ? (values[a] < values[b] ? -1 : (values[a] > values[b] ? 1 : 0))
                                 : collator.compare(users_[a].name, users_[b].name);
        return ascending ? compared < 0 : compared > 0;
    });
    UserRows sorted;
    sorted.reserve(users_.size());
    for (const std::size_t row : order)
        sorted.push_back({QString::number(values[row]), users_[row].name});
    SetUsers(std::move(sorted));
    return std::nullopt;
}

int UsersList::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : std::max(1, UserCount());
}

int UsersList::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant UsersList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    // Catches the blank row of an empty list before users_ is indexed.
    if (index.row() >= UserCount())
        return QString();
    const UserRow& user = users_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case ColumnSequence:
        return QString::number(index.row() + 1);
    case ColumnKeyNumber:
        return user.keyNumber;
    case ColumnName:
        return user.name;
    default:
        return {};
    }
}

QVariant UsersList::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColumnSequence:
        return QStringLiteral("Ном");
    case ColumnKeyNumber:
        return QStringLiteral("Кл. Ном.");
    case ColumnName:
        return QStringLiteral("Име");
    default:
        return {};
    }
}

} // namespace zrt::keys
