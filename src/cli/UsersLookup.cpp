#include "UsersLookup.h"

#include "DataFolder.h"
#include "UsersFileIo.h"

namespace zrt::cli {

ExitStatus LoadNamedUsers(const CommandContext& context, keys::UsersList& users) {
    const bool named = context.parser.isSet(QStringLiteral("users"));
    const QString path = named ? context.parser.value(QStringLiteral("users"))
                               : settings::ProgramFile(QString::fromLatin1(keys::UsersFileName));
    const keys::UsersRead read = keys::LoadUsersLst(path);
    if (!read.problem.isEmpty() && named)
        return context.Fail(ExitFileError, path + QStringLiteral(": ") + read.problem);
    users.SetUsers(read.users);
    return ExitOk;
}

} // namespace zrt::cli
