/*
 * Loads the users list that gives key holders their names, from the file of --users or from the
 * default list.
 */
#include "cli/UsersLookup.h"

#include "keys/core/UsersFileIo.h"
#include "settings/DataFolder.h"

namespace zrt::cli {

QCommandLineOption NamesFileOption() {
    return {QStringLiteral("users"),
            QStringLiteral("Имената на притежателите от този файл (по подразбиране Users.lst от "
                           "папката с данни)."),
            QStringLiteral("ФАЙЛ")};
}

ExitStatus LoadNamedUsers(const CommandContext& context, keys::UsersList& users) {
    const bool named = context.parser.isSet(QStringLiteral("users"));
    const QString path = named ? context.parser.value(QStringLiteral("users"))
                               : settings::ProgramFile(QString::fromLatin1(keys::UsersFileName));
    const keys::UsersRead read = keys::LoadUsersLst(path);
    // Only a file the user asked for by name must be readable. A problem with the default list is
    // passed over, and the command goes on with whatever rows the read returned.
    if (!read.problem.isEmpty() && named)
        return context.Fail(ExitFileError, path + QStringLiteral(": ") + read.problem);
    users.SetUsers(read.users);
    return ExitOk;
}

} // namespace zrt::cli
