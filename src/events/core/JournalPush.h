// Stores what waits in the event journal into an archive, before a read adds anything of its own
// (zrt events --archive) or alone (zrt archive push): each site's controller in one transaction,
// and a record leaves the journal only once its transaction has committed.
#pragma once

#include "archive/ArchiveTypes.h"
#include "archive/EventArchive.h"
#include "archive/EventJournal.h"

#include <QString>

namespace zrt::events {

struct JournalPush {
    int waiting = 0; // records in the journal before the push
    int left = 0;    // records still there after it
    archive::StoreResult stored;
    QString error; // the first failure, empty when none
};

JournalPush PushJournal(archive::EventJournal& journal, archive::EventArchive& archive);

// "N записа чакат в дневника PATH…": where the records wait and how to store them.
QString JournalWaitingText(const archive::EventJournal& journal, int waiting);
// "Дневник PATH: N записа…": what a push did.
QString JournalPushText(const archive::EventJournal& journal, const JournalPush& push,
                        const QString& archiveUrl);

} // namespace zrt::events
