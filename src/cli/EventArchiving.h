// What `zrt events --archive` adds to a read: the records the chain decodes go into the archive in
// batches, each batch one transaction, so a read cut off (Ctrl+C, a controller that stops
// answering, a killed process) leaves every earlier batch stored and the next read adds what is
// missing. A record that the journal keeps leaves it once its batch has committed.
#pragma once

#include "archive/EventArchive.h"
#include "events/core/ArchivedRecords.h"
#include "events/core/JournalKeeper.h"

#include <QElapsedTimer>
#include <QString>

namespace zrt::cli {

class EventArchiving {
public:
    EventArchiving(events::EventReadChain& chain, events::EventTableModel& table);

    // Opens the archive; false with `error` set.
    bool Open(const QString& url, const QString& site, QString* error);
    // The identified controller the records are filed under.
    void SetController(const archive::ControllerIdentity& controller);
    // The journal whose records a committed batch lets go.
    void SetJournal(events::JournalKeeper* keeper) { keeper_ = keeper; }

    // Stores the records gathered when they make a batch or have waited long enough.
    bool StoreDue();
    // Stores whatever is gathered.
    bool StoreRest();
    // Stores whatever is gathered at the end of a read. A read that reached the controller
    // (`reached`) and brought nothing new is a download all the same: the archive notes it, so
    // that a quiet controller does not look forgotten in the fleet's list.
    bool Finish(bool reached);

    const archive::StoreResult& Stored() const { return stored_; }
    const QString& Error() const { return error_; }
    const QString& DisplayUrl() const { return archive_.DisplayUrl(); }
    const QString& Site() const { return site_; }
    archive::EventArchive& Archive() { return archive_; }
    // A committed batch whose records the journal could not let go (they are stored twice at
    // most, never lost); empty when none.
    const QString& ReleaseError() const { return releaseError_; }

private:
    events::ArchivedRecords records_;
    archive::EventArchive archive_;
    std::optional<archive::ControllerIdentity> controller_;
    QString site_;
    archive::StoreResult stored_;
    QElapsedTimer sinceStore_;
    QString error_;
    events::JournalKeeper* keeper_ = nullptr;
    QString releaseError_;
    bool downloadNoted_ = false;
    // Every record this run has stored: a journal entry written after its batch had gone in
    // leaves with the next batch.
    QSet<QString> storedKeys_;
};

} // namespace zrt::cli
