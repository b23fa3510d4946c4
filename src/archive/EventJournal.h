// The durable journal of new events: the controller counts every record of a 31 reply as
// delivered and never hands it out again, so each one is on disk here before the next 31 is
// placed, and stays until it is safe elsewhere (an archive store that committed it, a file that
// holds it complete, or zrt's standard output at a clean end). One journal per data folder, shared
// by zrt and ZRT_ZEVE: every operation holds an exclusive lock on a lock file beside it, so two
// programs never interleave their lines or lose each other's records.
//
// The file holds one JSON object a line, each a record with its site and controller. An append is
// one write of whole lines and an fsync; a failed write is cut back to the last whole line. A
// release rewrites the file with what still waits (a temporary file renamed over it), or empties
// it when nothing does.
#pragma once

#include "archive/ArchiveTypes.h"

#include <QString>
#include <optional>
#include <vector>

namespace zrt::archive {

struct JournalRecord {
    QString id; // unique across the programs sharing the journal
    QString site;
    ControllerIdentity controller;
    ArchivedEvent event;
};

class EventJournal {
public:
    // The journal at `path`; its lock file is `path` + ".lock".
    explicit EventJournal(QString path);
    // The data folder's journal.
    static QString DefaultPath();
    const QString& Path() const { return path_; }

    // Writes the records and flushes them to disk: their journal entries, or nothing with
    // `error` set (and the journal as before).
    std::optional<std::vector<JournalRecord>> Append(const QString& site,
                                                     const ControllerIdentity& controller,
                                                     const std::vector<ArchivedEvent>& events,
                                                     QString* error);
    // What waits in the journal, oldest first; an empty list when there is no journal.
    std::optional<std::vector<JournalRecord>> Pending(QString* error) const;
    // The records with these ids are safe elsewhere: they leave the journal. Unknown ids (another
    // program released them first) are no fault.
    bool Release(const std::vector<QString>& ids, QString* error);

private:
    QString path_;
};

// The same record as the archive sees it: controller, address, packed date and time, code, key.
bool SameRecord(const ControllerIdentity& controllerA, const ArchivedEvent& a,
                const ControllerIdentity& controllerB, const ArchivedEvent& b);

} // namespace zrt::archive
