// The records a file kept, read back for the archive: the CSV and the JSON lines of zrt events,
// or a Log.csv of the event memory window. Every line is checked before anything is stored; the
// event code comes back from the row's texts where the file has no code, and the date and time
// from the row's time text (or the record's number, for a controller without a clock).
#pragma once

#include "archive/ArchiveTypes.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace zrt::cli {

struct ImportedEvents {
    std::vector<archive::ArchivedEvent> events;
    // The file gives each record's address; otherwise a record is known by its time, code and key.
    bool withAddresses = false;
    QString format; // "csv", "json" or "log-csv"
};

// The records of the file's bytes; nothing with `error` naming the first line that is not one.
std::optional<ImportedEvents> ParseImportedEvents(const QByteArray& bytes, QString* error);

// The record's identity without its address: time (or record number), code and key.
QString TimeCodeKey(const archive::ArchivedEvent& event);

} // namespace zrt::cli
