// Reading and writing the users file and the exchange file on disk. Writes are atomic: a failed
// save leaves the old file whole, and the message says why and which file.
#pragma once

#include "keys/core/UsersFile.h"

#include <QString>
#include <optional>

namespace zrt::keys {

// "Users.lst", read and written in the data folder unless the user picks another.
inline constexpr char UsersFileName[] = "Users.lst";
inline constexpr char UsersExchangeFileName[] = "Users.csv";

// The users of a Users.lst; "Нямате Създаден Фаил с Потребителите!" when it does not exist.
UsersRead LoadUsersLst(const QString& path);
// Nothing on success, else the reason.
std::optional<QString> SaveUsersLst(const QString& path, const UserRows& users);

std::optional<QString> ExportUsersCsv(const QString& path, const UserRows& users);
// Every line of the file, or a problem and no users.
UsersRead ImportUsersCsv(const QString& path);

} // namespace zrt::keys
