/*
 * Decides which folder holds the program's data files, fills it on first use and remembers it for
 * the rest of the program. PrepareDataFolder runs the whole path: it gathers the candidate
 * folders, picks one, records it through SetProgramFolder and copies in the files that are not
 * there yet. ProgramFile then builds paths from that shared choice, so it belongs after
 * PrepareDataFolder. The settings file has a place of its own and does not follow the data folder.
 */
#include "settings/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace zrt::settings {

namespace {

// Until SetProgramFolder is called this is the working directory as it was at the first call; a
// later change of directory does not move it.
QString& ChosenFolder() {
    static QString folder = QDir::currentPath();
    return folder;
}

} // namespace

QStringList SeededFileNames() {
    return {QStringLiteral("ZRT.ini"), QStringLiteral("ZRT Help.pdf")};
}

// The option wins even if its folder does not exist yet. Next comes the executable's folder, if
// ZRT.ini is a regular file there, and last the user's data folder.
QString ResolveDataFolder(const DataFolderSources& sources) {
    if (!sources.dataDirOption.isEmpty())
        return QDir(sources.dataDirOption).absolutePath();
    if (QFileInfo(QDir(sources.executableDir).filePath(QStringLiteral("ZRT.ini"))).isFile())
        return QDir(sources.executableDir).absolutePath();
    return QDir(sources.userDataDir).absolutePath();
}

// A file already in the folder is never overwritten, so the user's changes survive each start. For
// a missing one the first seed folder that has it wins; if none has it, it is skipped without an
// error. The first failed copy ends the work, and files copied before it stay.
bool SeedDataFolder(const QString& folder, const QStringList& seedDirs, QString* error) {
    const QDir target(folder);
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("Папката с данни %1 не може да бъде създадена!").arg(folder);
        return false;
    }
    for (const QString& name : SeededFileNames()) {
        if (QFileInfo::exists(target.filePath(name)))
            continue;
        for (const QString& seed : seedDirs) {
            const QString source = QDir(seed).filePath(name);
            if (!QFileInfo(source).isFile())
                continue;
            if (QFileInfo(source).absoluteFilePath() ==
                QFileInfo(target.filePath(name)).absoluteFilePath())
                break;
            QFile file(source);
            if (!file.copy(target.filePath(name))) {
                *error = QStringLiteral("%1 не може да бъде копиран в %2 (%3)!")
                             .arg(source, folder, file.errorString());
                return false;
            }
            // QFile::copy takes over the source's permissions, so a file installed read-only would
            // stay read-only for the user without this.
            QFile::setPermissions(target.filePath(name), QFile::ReadOwner | QFile::WriteOwner |
                                                             QFile::ReadGroup | QFile::ReadOther);
            break;
        }
    }
    return true;
}

DataFolderSources InstalledDataFolderSources(const QString& dataDirOption) {
    const QString executableDir = QCoreApplication::applicationDirPath();
    // From /usr/bin this leads to /usr/share/zrt. It stands first, so an installed file is
    // preferred to one from the source folder.
    QStringList seeds{QDir(executableDir).filePath(QStringLiteral("../share/zrt"))};
#ifdef ZRT_SOURCE_DATA_DIR
    seeds.append(QStringLiteral(ZRT_SOURCE_DATA_DIR));
#endif
    return {dataDirOption, executableDir,
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                QStringLiteral("/Vorn/ZRT"),
            seeds};
}

// Returns the folder, and leaves it set, even when seeding fails; a failure shows only in `error`,
// which is not touched otherwise.
QString PrepareDataFolder(const QString& dataDirOption, QString* error) {
    const DataFolderSources sources = InstalledDataFolderSources(dataDirOption);
    const QString folder = ResolveDataFolder(sources);
    SetProgramFolder(folder);
    // A portable copy already holds its files; only a data folder of its own is filled.
    if (QDir(folder) != QDir(sources.executableDir))
        SeedDataFolder(folder, sources.seedDirs, error);
    return folder;
}

QString ProgramFolder() {
    return ChosenFolder();
}

QString ProgramFile(const QString& fileName) {
    return QDir(ChosenFolder()).filePath(fileName);
}

void SetProgramFolder(const QString& folder) {
    ChosenFolder() = folder;
}

// A relative option is taken from the working directory. The path is only computed here; the
// folder is created by the first save.
QString SettingsFilePath(const QString& settingsOption) {
    if (!settingsOption.isEmpty())
        return QFileInfo(settingsOption).absoluteFilePath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vorn/ZRT/settings.ini");
}

} // namespace zrt::settings
