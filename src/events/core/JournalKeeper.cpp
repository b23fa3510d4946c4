/*
 * Tracks the journal entries that this program is responsible for. Keep, called by the watched
 * chain, appends delivered records to the journal and remembers the returned entries in
 * unreleased_; Adopt adds entries from elsewhere to the same list. The release methods then remove
 * from the journal what is safe, matching by RecordKey or taking the whole list. The list shrinks
 * only after the journal has confirmed the release, so a failed one can be tried again.
 */
#include "events/core/JournalKeeper.h"

#include <QDateTime>
#include <QSet>

namespace zrt::events {

// Site, holder and the group and event texts are left out, so a changed name or wording does not
// make it another record. Journal entries and archived records are matched by this text, so both
// sides must be built here.
QString RecordKey(const archive::ControllerIdentity& controller,
                  const archive::ArchivedEvent& event) {
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
        .arg(controller.model, controller.version, controller.productionDate)
        .arg(controller.qcMark)
        .arg(event.address)
        .arg(event.stamp)
        .arg(event.code)
        .arg(event.keyNumber);
}

EventRow KeptEventRow(const archive::ArchivedEvent& event) {
    EventRow row;
    const QDateTime when =
        QDateTime::fromString(event.occurredAt, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The group and event below come from the kept entry, not from a new lookup of the code.
    row[ColumnTime] = when.isValid() ? EventTimeText(when) : QString::number(event.RecordNumber());
    row[ColumnGroup] = event.group;
    row[ColumnEvent] = event.event;
    row[ColumnKey] = QString::number(event.keyNumber);
    row[ColumnName] = event.holder;
    return row;
}

JournalKeeper::JournalKeeper(archive::EventJournal& journal) : journal_(journal) {}

void JournalKeeper::SetSources(ControllerSource controller, std::function<QString()> site) {
    controller_ = std::move(controller);
    site_ = std::move(site);
}

void JournalKeeper::Watch(EventReadChain& chain) {
    // The lambda holds a bare pointer to this keeper, which must be alive whenever the chain calls
    // it. Keep's false goes back to the chain.
    chain.SetDeliveredKeeper(
        [this](const std::vector<DeliveredRecord>& records) { return Keep(records); });
}

void JournalKeeper::Adopt(const std::vector<archive::JournalRecord>& records) {
    unreleased_.insert(unreleased_.end(), records.begin(), records.end());
}

bool JournalKeeper::Keep(const std::vector<DeliveredRecord>& records) {
    // A record read before the controller was identified is kept all the same, under no
    // controller: the controller will not hand it out again.
    const archive::ControllerIdentity controller =
        (controller_ ? controller_() : std::nullopt).value_or(archive::ControllerIdentity{});
    std::vector<archive::ArchivedEvent> events;
    for (const DeliveredRecord& record : records)
        events.push_back(ArchivedEventOf(record.address, record.record, record.row));
    // The site is asked for at each call, so it is the one current at that moment. The returned
    // entries carry the ids that a later release needs.
    std::optional<std::vector<archive::JournalRecord>> kept =
        journal_.Append(site_ ? site_() : QString(), controller, events, &error_);
    if (!kept)
        return false;
    unreleased_.insert(unreleased_.end(), kept->begin(), kept->end());
    return true;
}

QSet<QString> RecordKeys(const ArchivedRecords& records) {
    QSet<QString> keys;
    records.ForEachRecord([&keys](const archive::ControllerIdentity& controller,
                                  const archive::ArchivedEvent& event) {
        keys.insert(RecordKey(controller, event));
    });
    return keys;
}

bool JournalKeeper::ReleaseStored(const ArchivedRecords& stored, QString* error) {
    return ReleaseStored(RecordKeys(stored), error);
}

// Splits the list by key: of three entries with two among `keys`, two ids go to the journal and
// one entry stays. Entries with equal keys are released together.
bool JournalKeeper::ReleaseStored(const QSet<QString>& keys, QString* error) {
    std::vector<QString> ids;
    std::vector<archive::JournalRecord> kept;
    for (const archive::JournalRecord& record : unreleased_) {
        if (keys.contains(RecordKey(record.controller, record.event)))
            ids.push_back(record.id);
        else
            kept.push_back(record);
    }
    if (!journal_.Release(ids, error))
        return false;
    unreleased_ = std::move(kept);
    return true;
}

bool JournalKeeper::ReleaseAll(QString* error) {
    std::vector<QString> ids;
    for (const archive::JournalRecord& record : unreleased_)
        ids.push_back(record.id);
    // Cleared only on success; after a failure the ids would otherwise be lost and the entries
    // could not be released from here.
    if (!journal_.Release(ids, error))
        return false;
    unreleased_.clear();
    return true;
}

} // namespace zrt::events
