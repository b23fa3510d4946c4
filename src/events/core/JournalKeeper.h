// Keeps the records of every 31 reply in the event journal before the next 31 is placed, filed
// under the connected controller and the site of the moment, and lets them go once they are safe
// elsewhere: in an archive store that committed, or in a file or an output that holds them whole.
// It remembers only what this program put in; what another program left there is the journal's.
#pragma once

#include "archive/EventJournal.h"
#include "events/core/ArchivedRecords.h"
#include "events/core/EventReadChain.h"

#include <QSet>
#include <QString>
#include <functional>
#include <vector>

namespace zrt::events {

class JournalKeeper {
public:
    explicit JournalKeeper(archive::EventJournal& journal);

    void SetSources(ControllerSource controller, std::function<QString()> site);
    // Makes `chain` keep its 31 records here.
    void Watch(EventReadChain& chain);

    // False, with Error(), when the journal could not take the records.
    bool Keep(const std::vector<DeliveredRecord>& records);
    const QString& Error() const { return error_; }
    archive::EventJournal& Journal() { return journal_; }

    // Entries an earlier run left, which this program now shows and lets go once safe.
    void Adopt(const std::vector<archive::JournalRecord>& records);
    // What this program put in the journal and has not let go.
    int Unreleased() const { return static_cast<int>(unreleased_.size()); }
    // Lets go of the entries whose records an archive has committed: those `stored` holds, or
    // whose RecordKey is among `storedKeys`.
    bool ReleaseStored(const ArchivedRecords& stored, QString* error);
    bool ReleaseStored(const QSet<QString>& storedKeys, QString* error);
    // Lets go of every entry this program put in (a file or an output holds them all).
    bool ReleaseAll(QString* error);

private:
    archive::EventJournal& journal_;
    ControllerSource controller_;
    std::function<QString()> site_;
    std::vector<archive::JournalRecord> unreleased_;
    QString error_;
};

// The RecordKey of every record `records` holds.
QSet<QString> RecordKeys(const ArchivedRecords& records);

// The table row of a record the journal kept ("Ном." left to the table).
EventRow KeptEventRow(const archive::ArchivedEvent& event);

// A record's identity as text: controller, address, packed date and time, code and key.
QString RecordKey(const archive::ControllerIdentity& controller,
                  const archive::ArchivedEvent& event);

} // namespace zrt::events
