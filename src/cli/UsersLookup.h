// The users list whose names stand beside key numbers (events, keys list): --users FILE, or
// Users.lst of the data folder, which may be missing (no names then).
#pragma once

#include "cli/CommandContext.h"
#include "keys/core/UsersList.h"

#include <QCommandLineOption>

namespace zrt::cli {

// --users FILE, the option of the commands that name key holders.
QCommandLineOption NamesFileOption();

// ExitOk with `users` filled; ExitFileError, after the message, when --users names a file that
// cannot be read.
ExitStatus LoadNamedUsers(const CommandContext& context, keys::UsersList& users);

} // namespace zrt::cli
