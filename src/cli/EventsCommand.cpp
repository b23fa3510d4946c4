/*
 * Downloads the controller's event memory once and passes each decoded record to the journal, the
 * archive and a CSV, Log.csv or JSON output, as the options ask. RunEvents checks the command line
 * before it opens the session, sets up the read chain with its listeners, and only then starts the
 * read and waits. One handler sees every decoded record and stops the chain when a write or a
 * store fails. Afterwards the archive is finished before the output, the journal is released if
 * the output is complete, and EndOfRead turns the collected outcome into one message and exit
 * status.
 */
#include "cli/Commands.h"

#include "archive/EventJournal.h"
#include "cli/ArchiveOption.h"
#include "cli/ChainRunner.h"
#include "cli/ControllerSession.h"
#include "cli/EventArchiving.h"
#include "cli/EventOutput.h"
#include "cli/Interrupt.h"
#include "cli/ProgressLine.h"
#include "cli/UsersLookup.h"
#include "events/core/EventReadChain.h"
#include "events/core/EventTableModel.h"
#include "events/core/JournalKeeper.h"
#include "events/core/JournalPush.h"
#include "platform/CountPhrase.h"
#include "settings/DataFolder.h"

#include <QDateTime>
#include <QElapsedTimer>

namespace zrt::cli {

namespace {

// A reply takes well under a second; this long without one means the chain has stopped.
constexpr std::chrono::milliseconds QuietTimeout{5000};
// How long the chain may still be waiting after Stop() before the command goes on to finish the
// archive and the output anyway.
constexpr std::chrono::milliseconds StopTimeout{3000};

// Returns the text of the first problem in the options, or nothing when they can be used together;
// the mode itself is not returned, and RunEvents asks the parser for it again. With --last, *count
// gets the value as typed, which later goes to ReadLastEvents.
std::optional<QString> ReadMode(const QCommandLineParser& parser, QString* count) {
    // Each isSet() adds 0 or 1, so --new with --all gives 2 and is refused, while 0 passes only
    // when --since is there.
    const int modes = parser.isSet("new") + parser.isSet("all") + parser.isSet("last");
    // --since alone reads the whole memory and keeps the records from that date on.
    if (modes > 1 || (modes == 0 && !parser.isSet("since")))
        return QStringLiteral(
            "Задайте една от опциите --new, --all, --last N (или само --since ДАТА).");
    if (parser.isSet("last")) {
        *count = parser.value("last");
        // Checked here so that a bad count ends the run before the port is opened.
        if (!events::ParseEventCount(*count))
            return QStringLiteral("--last трябва да е цяло число (брой събития), а е „%1“.")
                .arg(*count);
    }
    // The controller counts the new events it hands out as delivered: those --since left out
    // would be gone for good.
    if (parser.isSet("new") && parser.isSet("since"))
        return QStringLiteral("--since не се съчетава с --new: контролерът смята новите събития "
                              "за предадени и пропуснатите биха се загубили.");
    if (parser.isSet("append") && !parser.isSet("output"))
        return QStringLiteral("--append се използва само заедно с --output ФАЙЛ.");
    // Without --output both forms would claim standard output.
    if (parser.isSet("log-csv") && parser.isSet("json") && !parser.isSet("output"))
        return QStringLiteral("--log-csv и --json заедно изискват --output ФАЙЛ: във файла "
                              "се записва Log.csv, а на стандартния изход се извежда JSON.");
    if (parser.isSet("site") && !parser.isSet("archive"))
        return QStringLiteral(
            "--site задава обекта в архива на събитията и се използва само заедно с --archive.");
    if (const auto problem = ArchiveUrlProblem(parser))
        return problem;
    return std::nullopt;
}

// --since: a date (from its midnight) or a date and time, in the computer's time.
std::optional<QDateTime> SinceOption(const QString& text) {
    // Each format must match the whole text, so 2024-05-01T08:30 fails the first, is taken by the
    // second and means 08:30:00. A date that does not exist, such as 2024-02-30, fits none and
    // gives nothing.
    for (const char* format : {"yyyy-MM-dd", "yyyy-MM-ddTHH:mm", "yyyy-MM-ddTHH:mm:ss"}) {
        const QDateTime when = QDateTime::fromString(text, QString::fromLatin1(format));
        if (when.isValid())
            return when;
    }
    return std::nullopt;
}

EventFormat OutputFormat(const CommandContext& context) {
    // Tested before JSON: with both options the file holds Log.csv, and JSON is left for the
    // result object that EndOfRead prints.
    if (context.parser.isSet("log-csv"))
        return EventFormat::LogCsv;
    return context.json ? EventFormat::Ndjson : EventFormat::Csv;
}

// The outcome of a read, handed from RunEvents to EndOfRead. RunEvents fills it by position, so a
// field added or moved here must be added or moved in that initialiser too.
struct ReadEnd {
    bool writeFailed;
    bool archiveFailed;
    // Set only by the chain's Ended signal; a read broken off by a failed exchange or by silence
    // leaves it false.
    bool ended;
    // True whenever records go to EventOutput, in whichever format, so it also covers JSON lines.
    bool csv;
    bool archiving;
    qint64 elapsedMs;
    // Records left in the event journal at the end.
    int waiting;
};

// The one message (or result) that ends a read, and its status.
ExitStatus EndOfRead(const CommandContext& context, ControllerSession& session,
                     events::EventReadChain& chain, const events::JournalKeeper& keeper,
                     const EventOutput& output, const EventArchiving& archive, const ReadEnd& end) {
    // With an output the count is of records written, which --since can make smaller than the
    // number read; without one it is the chain's own count.
    const QString summary = platform::CountPhrase(end.csv ? output.Written() : chain.RecordsRead(),
                                                  platform::counted::Records) +
                            u'.';
    // The order of these tests is their priority. A failed write or store stops the chain, so the
    // read may not have ended either; testing that first would report a silent controller instead
    // of the file error that caused the stop.
    if (chain.KeepFailed())
        return context.Fail(ExitFileError, keeper.Error() +
                                               QStringLiteral("; четенето спря, преди "
                                                              "контролерът да предаде още. "
                                                              "Записаните досега: ") +
                                               summary);
    if (end.writeFailed)
        return context.Fail(ExitFileError, output.Error());
    if (end.archiveFailed)
        return context.Fail(ExitFileError, archive.Error());
    // Has to come before the test of end.ended, because an interrupted read is normally an
    // unfinished one too and would get ExitNoAnswer.
    if (Interrupted())
        return context.Fail(InterruptedStatus(),
                            QStringLiteral("Прекъснато; запазени: ") + summary);
    if (!end.ended) {
        return context.Fail(ExitNoAnswer, QStringLiteral("Четенето прекъсна: ") +
                                              ChainRunner(session).ExchangeProblem() +
                                              QStringLiteral(" Запазени: ") + summary);
    }
    // One line a run, what a site PC's unattended download leaves in the system log: read,
    // stored, and what still waits in the event journal.
    const QString archived =
        QStringLiteral("Архив %1, обект „%2“: прочетени %3, записани %4; вече налични там: %5; "
                       "чакат в дневника на събитията: %6.")
            .arg(archive.DisplayUrl(), archive.Site(),
                 platform::CountPhrase(chain.RecordsRead(), platform::counted::Records),
                 platform::CountPhrase(archive.Stored().added, platform::counted::NewEvents),
                 QString::number(archive.Stored().alreadyThere), QString::number(end.waiting));
    // With neither --output nor --archive, standard output already carries the records as JSON
    // lines, and a result object after them would look like one more record.
    if (context.json && (!context.parser.value("output").isEmpty() || end.archiving)) {
        // The time is in seconds with a fraction: 2500 ms gives 2.5.
        QJsonObject result{{"records", end.csv ? output.Written() : chain.RecordsRead()},
                           {"seconds", static_cast<double>(end.elapsedMs) / 1000.0}};
        if (end.csv)
            result.insert("file", context.parser.value("output"));
        if (end.archiving)
            result.insert("archive", QJsonObject{{"url", archive.DisplayUrl()},
                                                 {"site", archive.Site()},
                                                 {"added", archive.Stored().added},
                                                 {"alreadyThere", archive.Stored().alreadyThere},
                                                 {"waiting", end.waiting}});
        context.PrintJson(result);
    } else if (end.archiving) {
        // With --archive, standard output carries no CSV.
        context.Print(archived);
    }
    return ExitOk;
}

} // namespace

// The names given here are looked up as plain strings in ReadMode, OutputFormat, EndOfRead and
// RunEvents, so a renamed option must be changed there as well. QCommandLineParser answers false
// for a name it does not know, with no more than a warning.
QList<QCommandLineOption> EventsOptions() {
    return {
        {"new", QStringLiteral("Новите събития, които контролерът още не е предал.")},
        {"all", QStringLiteral("Цялата памет (адреси от 0 до 10001).")},
        {"last", QStringLiteral("Последните N събития преди указателя на паметта на контролера."),
         QStringLiteral("N")},
        {"output", QStringLiteral("Записва резултата във ФАЙЛ вместо на стандартния изход."),
         QStringLiteral("ФАЙЛ")},
        {"append", QStringLiteral(
                       "Добавя записите в края на ФАЙЛ (с --output) и продължава номерацията им.")},
        {"log-csv",
         QStringLiteral("Във формата на Log.csv на ZRT_ZEVE (Windows-1251, разделител „;“, "
                        "без заглавен ред).")},
        {"since",
         QStringLiteral("Само записите от ДАТА нататък (ГГГГ-ММ-ДД или ГГГГ-ММ-ДДTЧЧ:ММ[:СС]), за "
                        "контролер с часовник; без друга опция се чете цялата памет."),
         QStringLiteral("ДАТА")},
        NamesFileOption(),
        {"archive",
         QStringLiteral("Записва събитията и в архива с този адрес: sqlite:ПЪТ или "
                        "postgresql://потребител@сървър/база (паролата се пази в ~/.pgpass, не "
                        "в адреса); --archive без адрес е Archive.sqlite в папката с данни. Без "
                        "--output не се извежда CSV."),
         QStringLiteral("АДРЕС")},
        {"site",
         QStringLiteral("Обектът, към който архивът отнася контролера (по подразбиране името на "
                        "активния профил)."),
         QStringLiteral("ИМЕ")},
    };
}

// The chain and the keeper call back into lambdas that hold users, controller, site and the flags
// by reference, so these locals must stay in place for as long as a read can run.
ExitStatus RunEvents(const CommandContext& context) {
    const QCommandLineParser& parser = context.parser;
    QString count;
    if (const auto problem = ReadMode(parser, &count))
        return context.Fail(ExitBadCommandLine, *problem);

    // Loaded before the session opens, so that a failure here ends the run without touching the
    // port.
    keys::UsersList users;
    if (const ExitStatus status = LoadNamedUsers(context, users); status != ExitOk)
        return status;

    // Stays empty without --since, which the record handler takes as "keep every record".
    std::optional<QDateTime> since;
    if (parser.isSet("since")) {
        since = SinceOption(parser.value("since"));
        if (!since)
            return context.Fail(ExitBadCommandLine,
                                QStringLiteral("--since трябва да е ГГГГ-ММ-ДД или "
                                               "ГГГГ-ММ-ДДTЧЧ:ММ[:СС], а е „%1“.")
                                    .arg(parser.value("since")));
    }
    ControllerSession session;
    if (const ExitStatus status = context.OpenSession(session); status != ExitOk)
        return status;
    // As the event memory window: dates and times only for a model with a clock.
    const bool withClock = session.Active().Timer;
    // Can be checked only now, since the model is known once the session is open. The handler
    // drops records without a valid time when --since is set, so nothing would be left to write.
    if (since && !withClock)
        return context.Fail(ExitBadCommandLine,
                            QStringLiteral("Контролерът %1 няма часовник: записите му нямат дата и "
                                           "--since не може да ги избере.")
                                .arg(session.ModelCode()));
    const bool archiving = parser.isSet("archive");
    // Only --archive without --output turns the record output off.
    const bool csv = !archiving || parser.isSet("output");
    EventOutput output(OutputFormat(context), parser.value("output"), parser.isSet("append"),
                       withClock);
    // Opened before the read starts: with --new, a file that cannot be written must be found out
    // before the controller hands over events and counts them as delivered.
    if (csv && !output.Open())
        return context.Fail(ExitFileError, output.Error());

    // Says whose records these are, for both the journal and the archive. A QC mark that is not a
    // number becomes 0.
    const archive::ControllerIdentity controller{session.Model().model, session.Model().version,
                                                 session.Date().date,
                                                 session.Date().qcMark.toInt()};
    const QString site = SiteName(parser);
    events::EventTableModel table;
    events::EventReadChain chain(session.Link(), table, session.LinkGuard());
    chain.SetClockSwitch([withClock] { return withClock; });
    chain.SetNameLookup([&users](int key) { return users.FindUserName(key); });
    archive::EventJournal journal(archive::EventJournal::DefaultPath());
    events::JournalKeeper keeper(journal);
    keeper.SetSources([&controller] { return controller; }, [&site] { return site; });
    // Must be in place before the read starts, so that the journal gets the records from the first
    // one on.
    keeper.Watch(chain);
    EventArchiving archive(chain, table);
    archive.SetJournal(&keeper);
    // An archive that cannot be opened ends the run while the controller still has its new events.
    // Trouble with the journal's older records only warns, and the read goes ahead.
    if (archiving) {
        QString error;
        if (!archive.Open(ArchiveUrl(parser), site, &error))
            return context.Fail(ExitFileError, error);
        archive.SetController(controller);
        // What earlier runs left in the journal goes in before anything new.
        const events::JournalPush push = events::PushJournal(journal, archive.Archive());
        if (push.waiting > 0)
            context.Warn(events::JournalPushText(journal, push, archive.DisplayUrl()));
        if (!push.error.isEmpty())
            context.Warn(push.error);
    }

    // Two flags, because they act differently: after a failed write the handler ignores further
    // records, while after a failed store it goes on writing them to the output.
    bool writeFailed = false;
    bool archiveFailed = false;
    ProgressLine progress;
    QObject::connect(
        &chain, &events::EventReadChain::RecordDecoded,
        [&](int address, const events::EventRecord& record, const events::EventRow& row) {
            if (writeFailed)
                return;
            // The output takes every record, also after a failed store: a file that holds them
            // all lets them leave the journal.
            const bool wanted = !since || (record.when.isValid() && record.when >= *since);
            // The limit is inclusive: --since 2024-05-01 keeps a record from 00:00:00 that day and
            // leaves out one from 23:59:59 the day before.
            if (csv && wanted && !output.Write(address, record, row))
                writeFailed = true;
            // The result of the --since test is not used here, so the option narrows the output
            // and not the archive. After one failed store no other is tried from this handler.
            if (!archiveFailed)
                archiveFailed = archiving && !archive.StoreDue();
            if (writeFailed || archiveFailed)
                chain.Stop();
            // A read of the whole memory has a fixed last address to measure progress against; the
            // other modes show the records read so far and pass 0 as the total.
            const bool whole = chain.Mode() == events::ReadMode::WholeMemory;
            progress.Show(output.Written(), whole ? chain.ReadedAddress() : chain.RecordsRead(),
                          whole ? events::LastRecordAddress + 1 : 0);
        });

    // Connected before the read is started, or an early end could be missed.
    bool ended = false;
    QObject::connect(&chain, &events::EventReadChain::Ended, [&ended] { ended = true; });
    // The session's count may already be above zero, so a failure of this read shows as a change
    // from this value.
    const int failures = session.FailedExchanges();
    QElapsedTimer reading;
    reading.start();
    // ReadMode has let through at most one mode, so the last branch serves both --all and --since
    // alone.
    if (parser.isSet("new"))
        chain.ReadNewEvents();
    else if (parser.isSet("last"))
        chain.ReadLastEvents(count);
    else
        chain.ReadWholeMemory();
    // The limit is on silence, not on the whole read: the sum in the last argument moves as
    // records arrive, so a long read may take many times QuietTimeout.
    session.WaitUntil(
        [&] { return ended || session.FailedExchanges() != failures || !chain.Waiting(); },
        QuietTimeout, [&] { return chain.ReadedAddress() + chain.RecordsRead(); });
    // The wait ended with the chain still busy, so it is told to stop and given a little time to
    // settle before the archive and the output are finished below.
    if (!ended && chain.Waiting()) {
        chain.Stop();
        session.WaitUntil([&] { return !chain.Waiting(); }, StopTimeout);
    }
    // Closes the progress line before any warning or result is printed.
    progress.Finish();
    // Whatever was read is kept, however the read ended.
    archiveFailed = archiveFailed || (archiving && !archive.Finish(ended));
    // A read that failed before its first record leaves the old file as it was.
    writeFailed = writeFailed || (csv && (ended || output.Written() > 0) && !output.Finish());
    // The last field, waiting, starts at 0 and is filled in further down, once the journal has
    // been asked.
    ReadEnd end{writeFailed, archiveFailed, ended, csv, archiving, reading.elapsed(), 0};
    // A file complete on disk holds every record; standard output only once zrt ends well.
    const bool endsWell =
        !chain.KeepFailed() && !writeFailed && !archiveFailed && !Interrupted() && ended;
    QString error;
    // Records leave the journal only when the output is finished. After Ctrl+C, a finished file
    // given with --output still releases them, but on standard output they stay in the journal,
    // since endsWell is false. A failed release only warns and does not change the exit status.
    if (csv && output.Finished() && (!parser.value("output").isEmpty() || endsWell) &&
        !keeper.ReleaseAll(&error))
        context.Warn(error);
    // Before the last word, which says how the read ended.
    if (const auto pending = journal.Pending(&error); pending && !pending->empty()) {
        // Must be set before EndOfRead, which prints this number in the archive line and in the
        // JSON result.
        end.waiting = static_cast<int>(pending->size());
        context.Warn(events::JournalWaitingText(journal, end.waiting));
    }
    const ExitStatus status = EndOfRead(context, session, chain, keeper, output, archive, end);
    return status;
}

} // namespace zrt::cli
