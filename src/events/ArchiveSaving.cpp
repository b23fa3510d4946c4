/*
 * Stores the records read from a controller under a site's name and words the outcome for the
 * user. The checks run from the records to the name to the archive, and the first that fails ends
 * the call with its own message, before anything is stored.
 */
#include "ArchiveSaving.h"

namespace zrt::events {

ArchiveSaveOutcome StoreReadRecords(const ArchivedRecords& records, ArchiveConnection& connection,
                                    const QString& site, int tableRows) {
    const QString name = site.trimmed();
    // Tested before the name, so that nobody is asked for a site when there is nothing to store.
    if (records.Count() == 0) {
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
    // The name is trimmed, so one of spaces alone is refused too.
    if (name.isEmpty())
        return {false, QStringLiteral("Въведете обект, към който да се запишат събитията.")};
    QString error;
    if (!connection.Ensure(&error))
        return {false, error};
    const std::optional<archive::StoreResult> result =
        records.StoreInto(connection.Archive(), name, &error);
    // A missing result is the failure; 0 added with 12 already there is still a success.
    if (!result)
        return {false, error};
    QString message =
        QStringLiteral("В архива (обект \"%1\") са записани %2 нови събития; %3 "
                       "вече бяха там.")
            .arg(name, QString::number(result->added), QString::number(result->alreadyThere));
    // Records without a controller do not spoil the outcome; the rest are stored and these are
    // mentioned.
    if (records.WithoutController() > 0)
        message += QStringLiteral(" %1 събития, прочетени преди контролерът да бъде разпознат, не "
                                  "са записани.")
                       .arg(records.WithoutController());
    return {true, message};
}

} // namespace zrt::events
