// What the key/user entry dialog accepts: a key number of the key table and a name the users file
// can hold. The messages say what is wrong and what to do.
#pragma once

#include <QString>

namespace zrt::keys {

// Empty when the pair can be taken into the list.
QString EntryProblem(int keyNumber, const QString& name);

// A key number, added or edited, that another user already carries.
QString DuplicateKeyMessage(int keyNumber);

} // namespace zrt::keys
