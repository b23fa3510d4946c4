// The program's command line: which port to preselect, where the data folder and the settings
// store are. --help and --version end the program with their text.
#pragma once

#include <QString>
#include <QStringList>

namespace zrt::app {

struct StartOptions {
    QString port;         // a port name or a device path, put into the port list and selected
    QString dataDir;      // the data folder (ZRT.ini, Users.lst, the help document)
    QString settingsFile; // the settings store (profiles and application settings)
};

struct CommandLineResult {
    enum class Outcome { Run, ShowText, Error };
    Outcome outcome = Outcome::Run;
    StartOptions options;
    QString text; // the help or version text, or the error with a hint
};

// Parses the arguments (the program name first, as in main's argv).
CommandLineResult ParseCommandLine(const QStringList& arguments);

// True when the arguments ask only for a text (--help, --version), which needs no display.
bool AsksForText(const QStringList& arguments);

} // namespace zrt::app
