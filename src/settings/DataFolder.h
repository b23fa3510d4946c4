// Where the program's files live. The data folder ("the program's folder" of the Windows
// program) holds ZRT.ini, Users.lst, the help document and is where files are saved by default:
// the --data-dir folder if given; else the executable's folder when it holds ZRT.ini (a portable
// copy); else the user's data folder, which is filled on first start from the installed copies.
// The settings and profiles live in one file in the user's configuration folder unless
// --settings names another.
#pragma once

#include <QString>
#include <QStringList>

namespace zrt::settings {

struct DataFolderSources {
    QString dataDirOption; // --data-dir, empty when not given
    QString executableDir; // the folder of the running program
    QString userDataDir;   // the user's data folder
    QStringList seedDirs;  // where the files shipped with the program are, in order of trust
};

// The files a data folder receives from the shipped copies when it lacks them.
QStringList SeededFileNames();

// The data folder for the sources (no file is touched).
QString ResolveDataFolder(const DataFolderSources& sources);
// Creates `folder` if needed and copies each shipped file it lacks from the first seed folder
// that has it; files already there are never replaced. False with `error` set on failure.
bool SeedDataFolder(const QString& folder, const QStringList& seedDirs, QString* error);

// The sources of this installation: the running program's folder, the user's data folder,
// and the shipped files installed next to the program or, in a build tree, in the source tree.
DataFolderSources InstalledDataFolderSources(const QString& dataDirOption);
// Resolves and prepares the data folder of this installation and makes it ProgramFolder().
// On failure `error` says why; the folder is still the one to use.
QString PrepareDataFolder(const QString& dataDirOption, QString* error);

// The data folder chosen at start (the current folder until PrepareDataFolder runs), and a file
// in it.
QString ProgramFolder();
QString ProgramFile(const QString& fileName);
void SetProgramFolder(const QString& folder);

// The settings file: `settingsOption` (--settings) if given, else "settings.ini" in the user's
// configuration folder (~/.config/Vorn/ZRT on Linux).
QString SettingsFilePath(const QString& settingsOption);

} // namespace zrt::settings
