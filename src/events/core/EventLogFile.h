// The event log file ("Log.csv"): one line per table row, the six cells joined by ";" with no
// quoting and no header, Windows-1251 text with CR LF. Loading gives the saved texts back as they
// are; a line with fewer separators leaves the middle cells empty and puts its rest in "Име".
#pragma once

#include "events/core/EventRow.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zrt::events {

inline constexpr char DefaultLogFileName[] = "Log.csv";

// The line of a row: its cells joined by ";".
QString EventLogLine(const EventRow& row);
// The lines of a table; an empty table gives one line of five ";", as an empty grid row would.
QStringList EventLogLines(const std::vector<EventRow>& rows);
// Cells 0 to 4 each take the text up to the next ";"; cell 5 takes all that is left, ";" included.
EventRow SplitEventLogLine(const QString& line);

// The bytes of the file; nothing, with a message naming the characters, when a cell holds text
// that Windows-1251 cannot hold.
std::optional<QByteArray> EncodeEventLog(const std::vector<EventRow>& rows, QString* error);
// Writes the table atomically: a failed save leaves the file as it was. False with a message
// that says what went wrong.
bool SaveEventLog(const QString& path, const std::vector<EventRow>& rows, QString* error);

struct LoadedEventLog {
    std::vector<EventRow> rows;
    // Empty when the whole file was read; otherwise why reading stopped (the file cannot be
    // opened, or it holds bytes that are not text from that line on).
    QString problem;
};
// Windows-1251 text, or UTF-8 where a user converted the file. A line holding a byte that is not
// Windows-1251 text ends the load there: the lines before it load, nothing is guessed.
LoadedEventLog LoadEventLog(const QString& path);
// The rows of the file's bytes; `path` names the file in the problem.
LoadedEventLog DecodeEventLog(QByteArray bytes, const QString& path);

} // namespace zrt::events
