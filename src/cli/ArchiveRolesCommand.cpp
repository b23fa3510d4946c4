// zrt archive setup-roles: for the administrator of a company's PostgreSQL server, the group roles
// of the site PCs (add and read archive records, never change or delete one) and of the office
// (read), granted on every archive table there is. Run again after an upgrade that adds a table.
#include "cli/Commands.h"

#include "archive/ArchiveRoles.h"
#include "archive/EventArchive.h"
#include "cli/ArchiveOption.h"

#include <QJsonArray>

namespace zrt::cli {

ExitStatus RunArchiveRoles(const CommandContext& context) {
    const QCommandLineParser& parser = context.parser;
    if (parser.positionalArguments().size() != 2 || !parser.isSet(QStringLiteral("archive")) ||
        parser.value(QStringLiteral("archive")).isEmpty())
        return context.Fail(ExitBadCommandLine,
                            QStringLiteral("Употреба: zrt archive setup-roles --archive "
                                           "postgresql://администратор@сървър/база"));
    if (const auto problem = ArchiveUrlProblem(parser))
        return context.Fail(ExitBadCommandLine, *problem);
    archive::EventArchive archive;
    QString error;
    if (!archive.Open(ArchiveUrl(parser), &error))
        return context.Fail(ExitFileError, error);
    const std::optional<QStringList> statements = archive.SetUpRoles(&error);
    if (!statements)
        return context.Fail(ExitFileError, error);
    const QString site = QString::fromLatin1(archive::SiteRoleName);
    const QString office = QString::fromLatin1(archive::OfficeRoleName);
    if (context.json) {
        context.PrintJson(QJsonObject{{"archive", archive.DisplayUrl()},
                                      {"siteRole", site},
                                      {"officeRole", office},
                                      {"statements", QJsonArray::fromStringList(*statements)}});
        return ExitOk;
    }
    for (const QString& statement : *statements)
        context.Print(statement + u';');
    context.Print(QStringLiteral("Архив %1: ролите %2 (добавя и чете събития) и %3 (чете) са "
                                 "готови. Вход за компютър на обект: CREATE ROLE ИМЕ LOGIN IN ROLE "
                                 "%2; \\password ИМЕ в psql; паролата в ~/.pgpass на компютъра.")
                      .arg(archive.DisplayUrl(), site, office));
    return ExitOk;
}

} // namespace zrt::cli
