/*
 * Saves the records of the reads into the archive and turns each outcome into a message for the
 * user. StoreReadRecords first lets PushKept move what waits in the journal, then checks that
 * there are records and a site name, opens the archive, stores, and only then releases the stored
 * records from the journal. A failure on the way returns at once with stored false, apart from a
 * failed release, which only adds a sentence to the success message.
 */
#include "events/core/ArchiveSaving.h"

#include "events/core/JournalPush.h"
#include "platform/CountPhrase.h"

namespace zrt::events {

// Both values are filled in by one arg call, so a "%2" inside the journal's path is left as it is.
QString KeptWaitingText(const archive::EventJournal& journal, int waiting) {
    return QStringLiteral("В дневника %1 чакат събития, които контролерът вече е предал, а "
                          "архивът не прие: %2. Бутонът „Запис в архива“ ги записва, когато "
                          "архивът е достъпен.")
        .arg(journal.Path(), QString::number(waiting));
}

namespace {

// Stores what waits in the journal; what it says of that, empty when nothing waited.
QString PushKept(JournalKeeper& keeper, ArchiveConnection& connection, bool* failed) {
    QString error;
    // A journal that cannot be read does not set failed: its error comes back as text, and the
    // save goes on with that text in front of its own message.
    const std::optional<std::vector<archive::JournalRecord>> pending =
        keeper.Journal().Pending(&error);
    if (!pending || pending->empty())
        return error;
    if (!connection.Ensure(&error)) {
        *failed = true;
        return KeptWaitingText(keeper.Journal(), static_cast<int>(pending->size())) + u' ' + error;
    }
    const JournalPush push = PushJournal(keeper.Journal(), connection.Archive());
    *failed = !push.error.isEmpty();
    // A push may break off partway, so the message counts push.left, what still waits, and not all
    // that was pending.
    if (*failed)
        return KeptWaitingText(keeper.Journal(), push.left) + u' ' + push.error;
    return JournalPushText(keeper.Journal(), push, connection.Archive().DisplayUrl());
}

} // namespace

ArchiveSaveOutcome StoreReadRecords(const ArchivedRecords& records, ArchiveConnection& connection,
                                    const QString& site, int tableRows, JournalKeeper* keeper) {
    const QString name = site.trimmed();
    bool pushFailed = false;
    // The journal is left untouched when the save would be refused below anyway, for want of
    // records or of a site name.
    const QString pushed = keeper != nullptr && records.Count() > 0 && !name.isEmpty()
                               ? PushKept(*keeper, connection, &pushFailed)
                               : QString();
    if (pushFailed)
        return {false, pushed};
    if (records.Count() == 0) {
        // This case is tested before tableRows, because such records may have rows in the table
        // too and would otherwise be taken for a loaded file.
        if (records.WithoutController() > 0)
            return {false, QStringLiteral("Събитията са прочетени преди контролерът да бъде "
                                          "разпознат: прочетете ги отново, за да ги запишете в "
                                          "архива.")};
        return {false, tableRows > 0 ? QStringLiteral("В архива се записват само събития, "
                                                      "прочетени от контролера, а таблицата е "
                                                      "заредена от файл.")
                                     : QStringLiteral("Няма прочетени събития за запис в "
                                                      "архива.")};
    }
    if (name.isEmpty())
        return {false, QStringLiteral("Въведете обект, към който да се запишат събитията.")};
    QString error;
    if (!connection.Ensure(&error))
        return {false, error};
    const std::optional<archive::StoreResult> result =
        records.StoreInto(connection.Archive(), name, &error);
    if (!result) {
        if (keeper != nullptr && keeper->Unreleased() > 0)
            error += u' ' + KeptWaitingText(keeper->Journal(), keeper->Unreleased());
        return {false, error};
    }
    QString released;
    // Releasing must follow the successful store: done earlier, a record whose store then failed
    // would be in neither place.
    if (keeper != nullptr && !keeper->ReleaseStored(records, &released))
        released = QStringLiteral(" Дневникът на събитията не можа да бъде обновен (%1): при "
                                  "следващия запис те ще бъдат намерени вече в архива.")
                       .arg(released);
    // If 5 of 8 records were new, the message gives 5 as added and 3 as already there.
    QString message =
        QStringLiteral("Записани в архива (обект „%1“): %2; вече налични там: %3.")
            .arg(name, platform::CountPhrase(result->added, platform::counted::NewEvents),
                 QString::number(result->alreadyThere));
    if (records.WithoutController() > 0)
        message +=
            QStringLiteral(" Незаписани, защото са прочетени преди контролерът да бъде "
                           "разпознат: %1.")
                .arg(platform::CountPhrase(records.WithoutController(), platform::counted::Events));
    if (!pushed.isEmpty())
        message = pushed + u' ' + message;
    return {true, message + released};
}

} // namespace zrt::events
