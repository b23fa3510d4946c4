#include "cli/Commands.h"

#include "cli/ControllerSession.h"
#include "cli/MachineTime.h"
#include "config/core/ClockChain.h"

#include <QDateTime>
#include <QTimer>

namespace zrt::cli {

namespace {

constexpr std::chrono::milliseconds ReplyTimeout{5000};

// Gives local time with no offset or milliseconds, such as 2024-05-01T12:30:45.
QString ClockText(const config::ClockValue& value) {
    return QDateTime(value.date, value.time).toString(Qt::ISODate);
}

// The date and time of --set: "now" (the computer's clock) or YYYY-MM-DDTHH:MM:SS.
std::optional<config::ClockValue> ClockToSet(const QString& text) {
    QDateTime when = text == QStringLiteral("now")
                         ? QDateTime::currentDateTime()
                         : QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // Text in another format makes an invalid QDateTime, so a wrong format and a year out of range
    // both end as nothing.
    if (!when.isValid() || when.date().year() < config::FirstClockYear ||
        when.date().year() > config::LastClockYear)
        return std::nullopt;
    // Drops the milliseconds that the computer's clock brings: 12:30:45.678 becomes 12:30:45.
    const QTime time = when.time();
    return config::ClockValue{when.date(), QTime(time.hour(), time.minute(), time.second())};
}

} // namespace

QList<QCommandLineOption> ClockOptions() {
    return {{"set",
             QStringLiteral("Сверява часовника: now (по часовника на компютъра) или "
                            "ГГГГ-ММ-ДДTЧЧ:ММ:СС, с година от 2000 до 2255."),
             QStringLiteral("КОГА")}};
}

ExitStatus RunClock(const CommandContext& context) {
    std::optional<config::ClockValue> toSet;
    if (context.parser.isSet("set")) {
        toSet = ClockToSet(context.parser.value("set"));
        if (!toSet)
            return context.Fail(
                ExitBadCommandLine,
                QStringLiteral("--set трябва да е now или ГГГГ-ММ-ДДTЧЧ:ММ:СС с година "
                               "от 2000 до 2255, а е „%1“.")
                    .arg(context.parser.value("set")));
    }
    ControllerSession session;
    if (const ExitStatus status = context.OpenSession(session); status != ExitOk)
        return status;
    config::ClockChain chain(session.Link(), session.LinkGuard());
    if (toSet) {
        bool written = false;
        QObject::connect(chain.NoticeTimer(), &QTimer::timeout, [&written] { written = true; });
        chain.Write(*toSet);
        if (!session.WaitUntil([&] { return written; }, ReplyTimeout, {}, false))
            return context.Fail(ExitWriteFailed,
                                QStringLiteral("Контролерът не потвърди записа на часовника."));
    }
    std::optional<config::ClockValue> read;
    QObject::connect(&chain, &config::ClockChain::ClockRead,
                     [&read](const config::ClockValue& value) { read = value; });
    const int problems = static_cast<int>(session.Messages().Problems().size());
    chain.Read();
    if (!session.WaitUntil([&] { return read || session.Messages().Problems().size() > problems; },
                           ReplyTimeout))
        return context.Fail(ExitNoAnswer, QStringLiteral("Контролерът не върна часовника си."));
    if (!read)
        return context.Fail(ExitNoAnswer, session.Messages().Problems().constLast());
    if (context.json) {
        QJsonObject result{{"clock", IsoWithOffset(QDateTime(read->date, read->time))}};
        if (toSet)
            result.insert("set", IsoWithOffset(QDateTime(toSet->date, toSet->time)));
        context.PrintJson(result);
    } else {
        context.Print(ClockText(*read));
    }
    return ExitOk;
}

} // namespace zrt::cli
