// The archive options of zrt: "--archive [URL]" (the data folder's archive when no URL follows)
// and "--site NAME" (the active profile's name when not given).
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>

namespace zrt::cli {

// QCommandLineParser knows no option with an optional value: a bare "--archive" (at the end, or
// before another option) becomes "--archive=", which names the default archive.
QStringList WithBareArchiveOption(QStringList arguments);

// The archive URL the command line names, the data folder's archive for a bare --archive or none.
QString ArchiveUrl(const QCommandLineParser& parser);

// Why the --archive URL is none, or nothing when it is one (or not given).
std::optional<QString> ArchiveUrlProblem(const QCommandLineParser& parser);

// --site, or the active profile's name from the settings file, or the default profile's name.
QString SiteName(const QCommandLineParser& parser);

} // namespace zrt::cli
