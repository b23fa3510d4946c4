#include "Commands.h"

#include "ControllerSession.h"
#include "DataFolder.h"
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

    EventOutput output(parser.isSet("log-csv") ? EventFormat::LogCsv : EventFormat::Csv,
                       parser.value("output"), parser.isSet("append"));
    ControllerSession session;
    if (const ExitStatus status = context.OpenSession(session); status != ExitOk)
        return status;
    if (!output.Open())
        return context.Fail(ExitFileError, output.Error());

    events::EventTableModel table;
    events::EventReadChain chain(session.Link(), table);
    chain.SetLinkGuard(session.LinkGuard());
    chain.SetClockSwitch([] { return true; });
    chain.SetNameLookup([&users](int key) { return users.FindUserName(key); });
    chain.SetReading(true);

    bool writeFailed = false;
    ProgressLine progress;
    QObject::connect(&table, &events::EventTableModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) {
                         for (int row = first; row <= last && !writeFailed; ++row)
                             writeFailed = !output.Write(table.Row(row));
                         if (writeFailed)
                             chain.Stop();
                         const bool whole = chain.Mode() == events::ReadMode::WholeMemory;
                         progress.Show(output.Written(),
                                       whole ? chain.ReadedAddress() : output.Written(),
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
        QuietTimeout, [&] { return chain.ReadedAddress() + output.Written(); });
    if (!ended && chain.Waiting()) {
        chain.Stop();
        session.WaitUntil([&] { return !chain.Waiting(); }, StopTimeout);
    }
    progress.Finish();

    const QString summary = QStringLiteral("%1 записа.").arg(output.Written());
    if (writeFailed)
        return context.Fail(ExitFileError, output.Error());
    if (Interrupted())
        return context.Fail(ExitInterrupted, QStringLiteral("Прекъснато; запазени ") + summary);
    if (!ended) {
        const QString check = session.LastExchangeError();
        return context.Fail(
            ExitNoAnswer, QStringLiteral("Четенето прекъсна: контролерът не отговори") +
                              (check.isEmpty() ? QString() : QStringLiteral(" (") + check + u')') +
                              QStringLiteral("; запазени ") + summary);
    }
    if (context.json && !parser.value("output").isEmpty())
        context.PrintJson(
            QJsonObject{{"records", output.Written()},
                        {"file", parser.value("output")},
                        {"seconds", static_cast<double>(reading.elapsed()) / 1000.0}});
    return ExitOk;
}

} // namespace zrt::cli
