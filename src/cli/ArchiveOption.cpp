/*
 * Settles which archive and which site a command works with. WithBareArchiveOption must run on the
 * raw arguments before the parser sees them; the other functions read the parsed result.
 * ArchiveUrlProblem checks the address that ArchiveUrl returns, so an empty value is judged as the
 * default address that will really be opened.
 */
#include "cli/ArchiveOption.h"

#include "archive/ArchiveLocation.h"
#include "platform/RegistryStore.h"
#include "settings/DataFolder.h"
#include "settings/Profile.h"
#include "settings/RegistryLayout.h"

namespace zrt::cli {

namespace {

const QString ArchiveOptionName = QStringLiteral("--archive");

} // namespace

QStringList WithBareArchiveOption(QStringList arguments) {
    for (qsizetype at = 0; at < arguments.size(); ++at) {
        // After "--" the arguments are positional, so an "--archive" there is left as it is.
        if (arguments[at] == QStringLiteral("--"))
            break;
        if (arguments[at] != ArchiveOptionName)
            continue;
        // A next argument that starts with a dash is an option, not the address: "--archive
        // --json" becomes "--archive= --json", while "--archive sqlite:a" stays.
        if (at + 1 < arguments.size() && !arguments[at + 1].startsWith(u'-'))
            continue;
        arguments[at] = ArchiveOptionName + u'=';
    }
    return arguments;
}

std::optional<QString> ArchiveUrlProblem(const QCommandLineParser& parser) {
    if (!parser.isSet(QStringLiteral("archive")))
        return std::nullopt;
    const archive::ParsedLocation parsed = archive::ParseArchiveUrl(ArchiveUrl(parser));
    if (parsed.location)
        return std::nullopt;
    return QStringLiteral("--archive: ") + parsed.problem + u'.';
}

QString ArchiveUrl(const QCommandLineParser& parser) {
    const QString url = parser.value(QStringLiteral("archive"));
    return url.isEmpty() ? archive::DefaultArchiveUrl() : url;
}

QString SiteName(const QCommandLineParser& parser) {
    if (parser.isSet(QStringLiteral("site")))
        return parser.value(QStringLiteral("site")).trimmed();
    platform::RegistryStore store(settings::SettingsFilePath(QString()));
    QString ignored;
    // Settings that cannot be read are no error here; the default profile's name serves instead.
    if (store.load(&ignored)) {
        const QString name = settings::ReadString(store, settings::ApplicationSettingsKey(),
                                                  QStringLiteral("ActiveProfileName"), {});
        if (!name.trimmed().isEmpty())
            return name.trimmed();
    }
    settings::TProfiles defaults;
    defaults.SetDefaults();
    return defaults.ProfileName;
}

} // namespace zrt::cli
