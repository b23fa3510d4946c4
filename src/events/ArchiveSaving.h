// "Запис в архива" of the event memory window without its widgets: stores the records the reads
// decoded under the site the user names and says what came of it.
#pragma once

#include "ArchiveConnection.h"
#include "ArchivedRecords.h"

#include <QString>

namespace zrt::events {

struct ArchiveSaveOutcome {
    bool stored = false;
    // A notice when stored, a problem message otherwise.
    QString message;
};

// `tableRows` is how many rows the table shows, to tell a loaded file from an empty table.
ArchiveSaveOutcome StoreReadRecords(const ArchivedRecords& records, ArchiveConnection& connection,
                                    const QString& site, int tableRows);

} // namespace zrt::events
