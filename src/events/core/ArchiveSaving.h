// "Запис в архива" of the event memory window without its widgets: stores the records the reads
// decoded under the site the user names and says what came of it. What waits in the event journal
// goes in first; a record leaves the journal once its store has committed.
#pragma once

#include "events/core/ArchiveConnection.h"
#include "events/core/ArchivedRecords.h"
#include "events/core/JournalKeeper.h"

#include <QString>

namespace zrt::events {

struct ArchiveSaveOutcome {
    bool stored = false;
    // A notice when stored, a problem message otherwise.
    QString message;
};

// `tableRows` is how many rows the table shows, to tell a loaded file from an empty table.
// Records that wait in the journal because the archive did not take them, and what to do.
QString KeptWaitingText(const archive::EventJournal& journal, int waiting);

// `keeper` (may be null): the journal whose records go in first and leave once stored.
ArchiveSaveOutcome StoreReadRecords(const ArchivedRecords& records, ArchiveConnection& connection,
                                    const QString& site, int tableRows,
                                    JournalKeeper* keeper = nullptr);

} // namespace zrt::events
