#include "Commands.h"

#include "ArchiveOption.h"
#include "ControllerSession.h"
#include "DataFolder.h"
#include "EventArchiving.h"
#include "EventOutput.h"
#include "EventReadChain.h"
#include "EventTableModel.h"
#include "Interrupt.h"
#include "ProgressLine.h"
#include "UsersFileIo.h"
#include "UsersList.h"

#include <QElapsedTimer>

namespace zrt::cli {

namespace {

// A reply takes well under a second; this long without one means the chain has stopped.
constexpr std::chrono::milliseconds QuietTimeout{5000};
constexpr std::chrono::milliseconds StopTimeout{3000};

std::optional<QString> ReadMode(const QCommandLineParser& parser, QString* count) {
    const int modes = parser.isSet("new") + parser.isSet("all") + parser.isSet("last");
    if (modes != 1)
        return QStringLiteral("give one of --new, --all, --last N.");
    if (parser.isSet("last")) {
        *count = parser.value("last");
        if (!events::ParseEventCount(*count))
            return QStringLiteral("--last takes a whole number of events, not \"%1\".").arg(*count);
    }
    if (parser.isSet("append") && !parser.isSet("output"))
        return QStringLiteral("--append needs --output FILE.");
    if (parser.isSet("site") && !parser.isSet("archive"))
        return QStringLiteral("--site names the archive's site: it needs --archive.");
    if (const auto problem = ArchiveUrlProblem(parser))
        return problem;
    return std::nullopt;
}

} // namespace

void AddEventsOptions(QCommandLineParser& parser) {
    parser.addOptions({
        {"new", "Read the events the controller has not delivered yet."},
        {"all", "Read the whole event memory (addresses 0 to 10001)."},
        {"last", "Read the last N events before the controller's pointer.", "N"},
        {"output", "Write to FILE instead of standard output.", "FILE"},
        {"append", "Add to FILE (with --output), numbering on from its last record."},
        {"log-csv", "Write the program's own Log.csv form (Windows-1251, ';', no header)."},
        {"users", "Names from this users file (default: Users.lst of the data folder).", "FILE"},
        {"archive",
         "Store the events in the event archive too: sqlite:PATH or postgresql://user@host/db "
         "(put a password in ~/.pgpass, not here); a bare --archive is Archive.sqlite of the data "
         "folder. Without --output, no CSV is written.",
         "URL"},
        {"site",
         "The site the archive files the controller under (default: the active profile's "
         "name).",
         "NAME"},
    });
}

ExitStatus RunEvents(const CommandContext& context) {
    const QCommandLineParser& parser = context.parser;
    QString count;
    if (const auto problem = ReadMode(parser, &count))
        return context.Fail(ExitBadCommandLine, *problem);

    keys::UsersList users;
    const QString usersPath = parser.isSet("users")
                                  ? parser.value("users")
                                  : settings::ProgramFile(QString::fromLatin1(keys::UsersFileName));
    const keys::UsersRead read = keys::LoadUsersLst(usersPath);
    if (!read.problem.isEmpty() && parser.isSet("users"))
        return context.Fail(ExitFileError, usersPath + QStringLiteral(": ") + read.problem);
    users.SetUsers(read.users);

    const bool archiving = parser.isSet("archive");
    const bool csv = !archiving || parser.isSet("output");
    EventOutput output(parser.isSet("log-csv") ? EventFormat::LogCsv : EventFormat::Csv,
                       parser.value("output"), parser.isSet("append"));
    ControllerSession session;
    if (const ExitStatus status = context.OpenSession(session); status != ExitOk)
        return status;
    if (csv && !output.Open())
        return context.Fail(ExitFileError, output.Error());

    events::EventTableModel table;
    events::EventReadChain chain(session.Link(), table);
    chain.SetLinkGuard(session.LinkGuard());
    chain.SetClockSwitch([] { return true; });
    chain.SetNameLookup([&users](int key) { return users.FindUserName(key); });
    chain.SetReading(true);
    EventArchiving archive(chain, table);
    if (archiving) {
        QString error;
        if (!archive.Open(ArchiveUrl(parser), SiteName(parser), &error))
            return context.Fail(ExitFileError, error);
        archive.SetController({session.Model().model, session.Model().version, session.Date().date,
                               session.Date().qcMark.toInt()});
    }

    bool writeFailed = false;
    bool archiveFailed = false;
    ProgressLine progress;
    QObject::connect(&table, &events::EventTableModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) {
                         for (int row = first; row <= last && csv && !writeFailed; ++row)
                             writeFailed = !output.Write(table.Row(row));
                         archiveFailed = archiveFailed || (archiving && !archive.StoreDue());
                         if (writeFailed || archiveFailed)
                             chain.Stop();
                         const int records = chain.RecordsRead();
                         const bool whole = chain.Mode() == events::ReadMode::WholeMemory;
                         progress.Show(records, whole ? chain.ReadedAddress() : records,
                                       whole ? events::LastRecordAddress + 1 : 0);
                     });

    bool ended = false;
    QObject::connect(&chain, &events::EventReadChain::Ended, [&ended] { ended = true; });
    const int failures = session.Host().Failures();
    QElapsedTimer reading;
    reading.start();
    if (parser.isSet("new"))
        chain.ReadNewEvents();
    else if (parser.isSet("all"))
        chain.ReadWholeMemory();
    else
        chain.ReadLastEvents(count);
    session.WaitUntil(
        [&] { return ended || session.Host().Failures() != failures || !chain.Waiting(); },
        QuietTimeout, [&] { return chain.ReadedAddress() + chain.RecordsRead(); });
    if (!ended && chain.Waiting()) {
        chain.Stop();
        session.WaitUntil([&] { return !chain.Waiting(); }, StopTimeout);
    }
    progress.Finish();
    // Whatever was read is kept, however the read ended.
    archiveFailed = archiveFailed || (archiving && !archive.StoreRest());

    const QString summary =
        QStringLiteral("%1 записа.").arg(csv ? output.Written() : chain.RecordsRead());
    if (writeFailed)
        return context.Fail(ExitFileError, output.Error());
    if (archiveFailed)
        return context.Fail(ExitFileError, archive.Error());
    if (Interrupted())
        return context.Fail(ExitInterrupted, QStringLiteral("Прекъснато; запазени ") + summary);
    if (!ended) {
        const QString check = session.LastExchangeError();
        return context.Fail(
            ExitNoAnswer, QStringLiteral("Четенето прекъсна: контролерът не отговори") +
                              (check.isEmpty() ? QString() : QStringLiteral(" (") + check + u')') +
                              QStringLiteral("; запазени ") + summary);
    }
    const QString archived =
        QStringLiteral("Архив %1, обект \"%2\": %3 нови събития, %4 вече бяха там.")
            .arg(archive.DisplayUrl(), archive.Site(), QString::number(archive.Stored().added),
                 QString::number(archive.Stored().alreadyThere));
    if (context.json && (!parser.value("output").isEmpty() || archiving)) {
        QJsonObject result{{"records", csv ? output.Written() : chain.RecordsRead()},
                           {"seconds", static_cast<double>(reading.elapsed()) / 1000.0}};
        if (csv)
            result.insert("file", parser.value("output"));
        if (archiving)
            result.insert("archive", QJsonObject{{"url", archive.DisplayUrl()},
                                                 {"site", archive.Site()},
                                                 {"added", archive.Stored().added},
                                                 {"alreadyThere", archive.Stored().alreadyThere}});
        context.PrintJson(result);
    } else if (archiving) {
        // With --archive, standard output carries no CSV.
        context.Print(archived);
    }
    return ExitOk;
}

} // namespace zrt::cli
