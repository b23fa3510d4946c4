/*
 * Moves waiting journal records into an archive. The records are grouped by site and controller,
 * each group is stored in one call, and only then are its ids released from the journal. A group
 * that fails does not stop the others; the result adds up what was stored, what stayed behind and
 * the first error.
 */
#include "events/core/JournalPush.h"

#include <map>
#include <tuple>

namespace zrt::events {

JournalPush PushJournal(archive::EventJournal& journal, archive::EventArchive& archive) {
    JournalPush push;
    const std::optional<std::vector<archive::JournalRecord>> pending = journal.Pending(&push.error);
    if (!pending)
        return push;
    push.waiting = static_cast<int>(pending->size());
    push.left = push.waiting;
    using Filing = std::tuple<QString, QString, QString, QString, int>;
    // The groups point into `pending`, which must stay unchanged until the loop below ends. Within
    // a group the records keep the journal's order.
    std::map<Filing, std::vector<const archive::JournalRecord*>> groups;
    for (const archive::JournalRecord& record : *pending)
        groups[{record.site, record.controller.model, record.controller.version,
                record.controller.productionDate, record.controller.qcMark}]
            .push_back(&record);
    for (const auto& [filing, records] : groups) {
        std::vector<archive::ArchivedEvent> events;
        std::vector<QString> ids;
        for (const archive::JournalRecord* record : records) {
            events.push_back(record->event);
            ids.push_back(record->id);
        }
        QString error;
        const std::optional<archive::StoreResult> result =
            archive.Store(records.front()->site, records.front()->controller, events, &error);
        // Release runs only if Store succeeded; the reverse order could lose records. With groups
        // of 3 and 2 where the second fails to store, waiting is 5 and left is 2.
        if (!result || !journal.Release(ids, &error)) {
            if (push.error.isEmpty())
                push.error = error;
            if (!result)
                continue;
        } else {
            push.left -= static_cast<int>(ids.size());
        }
        // Also reached when only the release failed: the records count as stored and are still
        // part of `left`.
        push.stored.added += result->added;
        push.stored.alreadyThere += result->alreadyThere;
    }
    return push;
}

QString JournalWaitingText(const archive::EventJournal& journal, int waiting) {
    return QStringLiteral("В дневника %1 чакат записи, които контролерът вече е предал: %2. "
                          "Командата zrt archive push [--archive АДРЕС] ги записва в архива.")
        .arg(journal.Path(), QString::number(waiting));
}

QString JournalPushText(const archive::EventJournal& journal, const JournalPush& push,
                        const QString& archiveUrl) {
    // One arg() call with strings alone fills the markers in a single pass, so a path or address
    // containing something like %2 is not taken for a marker.
    return QStringLiteral("Дневник %1: чакащи записи: %2; записани в архива %3 като нови: %4; "
                          "вече налични там: %5; останали в дневника: %6.")
        .arg(journal.Path(), QString::number(push.waiting), archiveUrl,
             QString::number(push.stored.added), QString::number(push.stored.alreadyThere),
             QString::number(push.left));
}

} // namespace zrt::events
