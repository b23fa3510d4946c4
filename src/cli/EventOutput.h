// Where zrt events writes its records, one line as each record is decoded, so that a read cut
// short (Ctrl+C, SIGTERM, a controller that stops answering) keeps every record read until then.
// Three forms: CSV (UTF-8, comma-separated, quoted where needed, one header line), the program's
// own Log.csv (Windows-1251, ";", CR LF, no header) and NDJSON (one JSON object a line, with the
// record's own fields as numbers). Appending continues the numbering of the records already in
// the file, so a nightly read of the new events keeps one growing log.
//
// The old file stays whole until the new one is: a new file is written beside it and renamed over
// it at Finish(); an append writes whole lines and cuts a failed write back to the last whole line.
#pragma once

#include "EventRow.h"

#include <QJsonObject>
#include <QString>
#include <cstdio>

namespace zrt::cli {

enum class EventFormat { Csv, LogCsv, Ndjson };

class EventOutput {
public:
    // `path` empty: standard output.
    EventOutput(EventFormat format, QString path, bool append, bool withClock);

    ~EventOutput();
    EventOutput(const EventOutput&) = delete;
    EventOutput& operator=(const EventOutput&) = delete;

    // False, with Error(), when the file cannot be opened or read.
    bool Open();
    // Writes the record as its row shows it, numbered after the records already there; false
    // with Error() on failure.
    bool Write(int address, const events::EventRecord& record, events::EventRow row);

    // Flushes the file to disk and puts it in place of the old one; false with Error().
    bool Finish();
    // Every record went out and, for a file, it is whole on disk.
    bool Finished() const { return finished_; }

    int Written() const { return written_; }
    const QString& Error() const { return error_; }

private:
    bool WriteBytes(const QByteArray& bytes);
    // Records already in the file (its lines, less the CSV header).
    int CountExistingRecords();

    EventFormat format_;
    QString path_;
    bool append_;
    bool withClock_;
    QString Target() const;
    QString FileError(int errnoValue) const;

    int fd_ = -1;
    // Where a new file is written until it is complete.
    QString partPath_;
    bool failed_ = false;
    bool finished_ = false;
    int existing_ = 0;
    int written_ = 0;
    QString error_;
};

// A CSV field, quoted when it holds a comma, a quote or a line break.
QString CsvField(const QString& text);

// The JSON line of a record: its number in the output, address, date and time in ISO 8601 with
// the computer's offset (null when the fields make no date) or, without a clock, the record's
// number, the event code and key number, and the texts of the row.
QJsonObject EventJson(int number, int address, const events::EventRecord& record,
                      const events::EventRow& row, bool withClock);

} // namespace zrt::cli
