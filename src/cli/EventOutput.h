// Where zrt events writes its records, one line as each record is decoded, so that a read cut
// short (Ctrl+C, SIGTERM, a controller that stops answering) keeps every record read until then.
// Three forms: CSV (UTF-8, comma-separated, quoted where needed, one header line), the program's
// own Log.csv (Windows-1251, ";", CR LF, no header) and NDJSON (one JSON object a line, with the
// record's own fields as numbers). Appending continues the numbering of the records already in
// the file, so a nightly read of the new events keeps one growing log.
//
// The old file stays whole until the new one is: a new file is written beside it and renamed over
// it at Finish(); an append writes whole lines and cuts a failed write back to the last whole line.
//
// Lines go out in batches, one write for what a tenth of a second brings (a fast line brings
// hundreds of records), the first record at once; a record counts as written only once its line
// is out, and Finish() writes the rest.
#pragma once

#include "platform/CsvField.h"

#include "events/core/EventRow.h"

#include <QByteArray>
#include <QString>
#include <chrono>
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
    // Takes the record as its row shows it, numbered after the records already there, and
    // writes it with its batch; false with Error() on failure.
    bool Write(int address, const events::EventRecord& record, events::EventRow row);

    // Writes what waits, flushes the file to disk and puts it in place of the old one; false
    // with Error().
    bool Finish();
    // Every record went out and, for a file, it is whole on disk.
    bool Finished() const { return finished_; }

    // Records whose lines are out.
    int Written() const { return written_; }
    const QString& Error() const { return error_; }

private:
    using Clock = std::chrono::steady_clock;

    bool WriteBytes(const QByteArray& bytes);
    // Writes the batch; its records count as written once it is out.
    bool WriteBatch();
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
    int taken_ = 0;
    int written_ = 0;
    QByteArray batch_;
    int batchRecords_ = 0;
    Clock::time_point batchStarted_;
    QString error_;
};

using platform::CsvField;

// The JSON line of a record, line break included: its number in the output, address, date and
// time in ISO 8601 with the computer's offset (null when the fields make no date) or, without a
// clock, the record's number, the event code and key number, and the texts of the row. Compact,
// the keys in alphabetical order, as Qt's JSON writer gives an object.
QByteArray EventJsonLine(int number, int address, const events::EventRecord& record,
                         const events::EventRow& row, bool withClock);

} // namespace zrt::cli
