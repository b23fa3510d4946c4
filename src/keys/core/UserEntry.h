// The one rule for a user of the users list, wherever the user comes from: the entry dialog in
// add or edit mode, an import of Users.csv, a load of Users.lst and `zrt users import`. A key
// number is a number of the key table that no other user carries, and a name is one the users
// file can hold. The messages say what is wrong and what to do.
#pragma once

#include "keys/core/UsersList.h"

#include <QString>
#include <QStringList>

namespace zrt::keys {

// Empty when `user` may stand at `row` of `users` (-1: added to them). A row keeps its own key
// number even when another row carries it too (a file loaded with a repeated number), so that
// its name can still be mended.
QString UserProblem(const UserRows& users, int row, const UserRow& user);

// Every user of a whole list by the same rule, each against the users before it: one line per
// refused user, "потребител N (name): problem"; none when the list can be taken.
QStringList ListProblems(const UserRows& users);

// At most `shown` of the problem lines, one a line, and how many more there are.
QString ProblemLines(const QStringList& problems, int shown = 10);

// A key number, added or edited, that another user already carries.
QString DuplicateKeyMessage(int keyNumber);

} // namespace zrt::keys
