// zrt archive import FILE: stores the records a file kept (the CSV or JSON lines of zrt events, a
// Log.csv of the event memory window) under the controller and site the options name. The whole
// file is checked before anything is stored, and a file imported twice stores its records once:
// by their addresses where the file has them, else by their time, code and key.
#include "cli/ArchiveJournalCommands.h"

#include "archive/EventArchive.h"
#include "cli/ArchiveOption.h"
#include "cli/ImportedEvents.h"
#include "platform/CountPhrase.h"
#include "platform/SystemReason.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace zrt::cli {

namespace {

// Missing options need no test of their own: their empty values fail the pattern, the date or the
// number, and one message covers them all. The identity is brought to one form, because
// NotYetStored compares identities with ==: b200-0300 becomes B200 and 0300, and the date is
// written back as YYYY-MM-DD.
std::optional<archive::ControllerIdentity> NamedController(const QCommandLineParser& parser,
                                                           QString* problem) {
    static const QRegularExpression model(QStringLiteral("^([0-9A-Fa-f]{4})-([0-9A-Fa-f]{4})$"));
    const QRegularExpressionMatch match = model.match(parser.value("controller"));
    const QDate date = QDate::fromString(parser.value("production-date"), Qt::ISODate);
    // A separate flag is needed because toInt gives 0 for bad or missing text, and 0 is itself an
    // accepted mark.
    bool qcOk = false;
    const int qc = parser.value("qc").toInt(&qcOk);
    if (!match.hasMatch() || !date.isValid() || !qcOk || qc < 0 || qc > 255) {
        *problem = QStringLiteral("За zrt archive import задайте контролера, от който са "
                                  "записите: --controller МОДЕЛ-ВЕРСИЯ (B200-0300), "
                                  "--production-date ГГГГ-ММ-ДД и --qc N (0-255), както ги "
                                  "показва zrt identify.");
        return std::nullopt;
    }
    return archive::ControllerIdentity{match.captured(1).toUpper(), match.captured(2).toUpper(),
                                       date.toString(Qt::ISODate), qc};
}

// The file's records that the archive does not hold yet by time, code and key, each once.
std::optional<std::vector<archive::ArchivedEvent>>
NotYetStored(archive::EventArchive& archive, const QString& site,
             const archive::ControllerIdentity& controller,
             const std::vector<archive::ArchivedEvent>& events, QString* error) {
    // The filter narrows the read to the site only. One site can hold several controllers, so the
    // callback compares the identity itself; without that, an event of a neighbouring controller
    // with the same time, code and key would hide a new record.
    archive::ArchiveFilter filter;
    filter.site = site;
    QSet<QString> known;
    const bool read = archive.ForEachEvent(
        filter,
        [&](const archive::ArchiveRow& row) {
            if (row.controller == controller)
                known.insert(TimeCodeKey(row.event));
            return true;
        },
        error);
    // A failed read gives nullopt and not an empty list. With only part of the known keys
    // gathered, records already stored would pass as new.
    if (!read)
        return std::nullopt;
    std::vector<archive::ArchivedEvent> fresh;
    for (const archive::ArchivedEvent& event : events) {
        const QString key = TimeCodeKey(event);
        // A key is noted as soon as its record is taken, so repeats inside the file fall away too.
        // With B in the archive and A, B, A in the file, only the first A is kept, and the file's
        // order is preserved.
        if (!known.contains(key)) {
            known.insert(key);
            fresh.push_back(event);
        }
    }
    return fresh;
}

} // namespace

// The steps go from cheap to costly: options, then file, then its contents, and only then the
// archive. An error in any of the first three therefore leaves the archive unopened. RunArchive
// has made sure that the third argument, the path, is there.
ExitStatus RunArchiveImport(const CommandContext& context) {
    const QCommandLineParser& parser = context.parser;
    const QString path = parser.positionalArguments().value(2);
    QString problem;
    const std::optional<archive::ControllerIdentity> controller = NamedController(parser, &problem);
    if (!controller)
        return context.Fail(ExitBadCommandLine, problem);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return context.Fail(ExitFileError, QStringLiteral("Файлът %1 не може да се прочете: %2")
                                               .arg(path, platform::ReadFailureReason(file)));
    const std::optional<ImportedEvents> imported = ParseImportedEvents(file.readAll(), &problem);
    if (!imported)
        return context.Fail(ExitFileError, path + QStringLiteral(", ") + problem);
    const QString site = SiteName(parser);
    archive::EventArchive archive;
    QString error;
    if (!archive.Open(ArchiveUrl(parser), &error))
        return context.Fail(ExitFileError, error);
    // Records with addresses go to Store as they are, and it reports which of them were there
    // already. Records without addresses pass through NotYetStored first, which replaces the list
    // with the new ones, or empties the optional when the archive cannot be read.
    std::optional<std::vector<archive::ArchivedEvent>> events = imported->events;
    if (!imported->withAddresses)
        events = NotYetStored(archive, site, *controller, imported->events, &error);
    // Stays empty when either the filtering or the storing fails, so the single check below
    // reports both, with the text the failing step left in error. It also means that past that
    // check events holds a list and may be dereferenced.
    std::optional<archive::StoreResult> stored;
    if (events)
        stored = archive.Store(site, *controller, *events, &error);
    if (!stored)
        return context.Fail(ExitFileError, error);
    // Adds the records NotYetStored dropped to those Store found in place. If 7 of 10 records were
    // dropped and Store finds none of the other 3, the answer is 0 + (10 - 3) = 7. With addresses
    // nothing is dropped and the difference is 0.
    const int alreadyThere =
        stored->alreadyThere + static_cast<int>(imported->events.size() - events->size());
    if (context.json)
        context.PrintJson(QJsonObject{{"file", path},
                                      {"format", imported->format},
                                      {"records", static_cast<int>(imported->events.size())},
                                      {"archive", archive.DisplayUrl()},
                                      {"site", site},
                                      {"added", stored->added},
                                      {"alreadyThere", alreadyThere}});
    else
        context.Print(
            QStringLiteral("%1 (%2): %3; архив %4, обект „%5“: нови: %6; "
                           "вече налични там: %7.")
                .arg(path, imported->format,
                     platform::CountPhrase(imported->events.size(), platform::counted::Records),
                     archive.DisplayUrl(), site, QString::number(stored->added),
                     QString::number(alreadyThere)));
    return ExitOk;
}

} // namespace zrt::cli
