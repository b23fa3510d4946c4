// What `zrt events --archive` adds to a read: the records the chain decodes go into the archive in
// batches, each batch one transaction, so a read cut off (Ctrl+C, a controller that stops
// answering, a killed process) leaves every earlier batch stored and the next read adds what is
// missing.
#pragma once

#include "ArchivedRecords.h"
#include "EventArchive.h"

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

    // Stores the records gathered when they make a batch or have waited long enough.
    bool StoreDue();
    // Stores whatever is gathered.
    bool StoreRest();

    const archive::StoreResult& Stored() const { return stored_; }
    const QString& Error() const { return error_; }
    const QString& DisplayUrl() const { return archive_.DisplayUrl(); }
    const QString& Site() const { return site_; }

private:
    events::ArchivedRecords records_;
    archive::EventArchive archive_;
    std::optional<archive::ControllerIdentity> controller_;
    QString site_;
    archive::StoreResult stored_;
    QElapsedTimer sinceStore_;
    QString error_;
};

} // namespace zrt::cli
