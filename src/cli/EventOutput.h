// Where zrt events writes its records, one line as each record is decoded, so that a read cut
// short (Ctrl+C, a controller that stops answering) keeps every record read until then. Two
// forms: CSV (UTF-8, comma-separated, quoted where needed, one header line) and the program's
// own Log.csv (Windows-1251, ";", CR LF, no header). Appending continues the numbering of the
// records already in the file, so a nightly read of the new events keeps one growing log.
#pragma once

#include "EventRow.h"

#include <QFile>
#include <QString>
#include <cstdio>

namespace zrt::cli {

enum class EventFormat { Csv, LogCsv };

class EventOutput {
public:
    // `path` empty: standard output.
    EventOutput(EventFormat format, QString path, bool append);

    // False, with Error(), when the file cannot be opened or read.
    bool Open();
    // Writes the row, numbered after the records already there; false with Error() on failure.
    bool Write(events::EventRow row);

    int Written() const { return written_; }
    const QString& Error() const { return error_; }

private:
    bool WriteBytes(const QByteArray& bytes);
    // Records already in the file (its lines, less the CSV header).
    int CountExistingRecords();

    EventFormat format_;
    QString path_;
    bool append_;
    QFile file_;
    int existing_ = 0;
    int written_ = 0;
    QString error_;
};

// A CSV field, quoted when it holds a comma, a quote or a line break.
QString CsvField(const QString& text);

} // namespace zrt::cli
