/*
 * Carries out two commands over a controller session: reading or setting the clock, and reading
 * how many keys are stored and active. Each checks its arguments before opening the port, sends a
 * request, and then waits for a callback to fill a local variable. The clock command uses signals
 * of a ClockChain, while the key command passes a listener object to KeyOperations. A set clock is
 * read back before the result is printed.
 */
#include "Commands.h"

#include "ClockChain.h"
#include "ControllerSession.h"
#include "KeyOperations.h"
#include "ReplyDecoder.h"

#include <QDateTime>
#include <QTimer>

namespace zrt::cli {

namespace {

constexpr std::chrono::milliseconds ReplyTimeout{5000};

QString ClockText(const config::ClockValue& value) {
    return QDateTime(value.date, value.time).toString(Qt::ISODate);
}

// The date and time of --set: "now" (the computer's clock) or YYYY-MM-DDTHH:MM:SS.
std::optional<config::ClockValue> ClockToSet(const QString& text) {
    // Only the exact word "now" takes the computer's clock; anything else, "Now" included, has to
    // match the full pattern with its T.
    QDateTime when = text == QStringLiteral("now")
                         ? QDateTime::currentDateTime()
                         : QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // Validity is tested first, since an invalid date has no meaningful year to compare.
    if (!when.isValid() || when.date().year() < config::FirstClockYear ||
        when.date().year() > config::LastClockYear)
        return std::nullopt;
    // The time is rebuilt from whole seconds, so 08:15:30.900 is sent and later shown as 08:15:30,
    // cut and not rounded.
    const QTime time = when.time();
    return config::ClockValue{when.date(), QTime(time.hour(), time.minute(), time.second())};
}

// Only the key count is asked for; the other answers of the key operations never come.
class KeyCountListener final : public keys::KeyOperationsListener {
public:
    // Optional, so that an answer of 0 keys still differs from no answer yet.
    std::optional<keys::KeyCounts> counts;
    QString refusal;
    void KeyCountRead(const keys::KeyCounts& read) override { counts = read; }
    void KeyStatusRead(std::uint8_t, std::uint8_t) override {}
    void PresentedKeyRead(const keys::KeyPosition&) override {}
    void NoticeDue(const QString&) override {}
    void CommandRefused(const QString& problem) override { refusal = problem; }
};

} // namespace

void AddClockOptions(QCommandLineParser& parser) {
    parser.addOption({"set", "Set the controller's clock: now, or YYYY-MM-DDTHH:MM:SS.", "when"});
}

ExitStatus RunClock(const CommandContext& context) {
    std::optional<config::ClockValue> toSet;
    if (context.parser.isSet("set")) {
        // An empty result here means a bad --set value, while toSet left empty above means that no
        // write was asked for.
        toSet = ClockToSet(context.parser.value("set"));
        if (!toSet)
            return context.Fail(ExitBadCommandLine,
                                QStringLiteral("--set takes now or YYYY-MM-DDTHH:MM:SS between "
                                               "2000 and 2255."));
    }
    ControllerSession session;
    if (const ExitStatus status = context.OpenSession(session); status != ExitOk)
        return status;
    config::ClockChain chain(session.Link(), session.LinkGuard());
    if (toSet) {
        bool written = false;
        // Connected ahead of Write(), so the timer cannot run out unnoticed. Its timeout is what
        // the wait below takes as the controller's confirmation.
        QObject::connect(chain.NoticeTimer(), &QTimer::timeout, [&written] { written = true; });
        chain.Write(*toSet);
        if (!session.WaitUntil([&] { return written; }, ReplyTimeout))
            return context.Fail(ExitWriteFailed,
                                QStringLiteral("Контролерът не потвърди записа на часовника."));
    }
    // Stays empty until ClockRead arrives; it is also what tells an answer from a problem once the
    // wait is over.
    std::optional<config::ClockValue> read;
    QObject::connect(&chain, &config::ClockChain::ClockRead,
                     [&read](const config::ClockValue& value) { read = value; });
    // Messages left from identifying the controller must not end the wait for the clock, so they
    // are counted beforehand.
    const int problems = static_cast<int>(session.Messages().Problems().size());
    chain.Read();
    if (!session.WaitUntil([&] { return read || session.Messages().Problems().size() > problems; },
                           ReplyTimeout))
        return context.Fail(ExitNoAnswer, QStringLiteral("Контролерът не върна часовника си."));
    if (!read)
        return context.Fail(ExitNoAnswer, session.Messages().Problems().constLast());
    if (context.json) {
        // "clock" is the value read from the controller and "set" the value requested, so a script
        // can compare the two; "set" is absent after a plain read.
        QJsonObject result{{"clock", ClockText(*read)}};
        if (toSet)
            result.insert("set", ClockText(*toSet));
        context.PrintJson(result);
    } else {
        context.Print(ClockText(*read));
    }
    return ExitOk;
}

void AddKeysOptions(QCommandLineParser& parser) {
    parser.addPositionalArgument("count", "Read how many keys are stored and how many are active.");
}

ExitStatus RunKeys(const CommandContext& context) {
    const QStringList arguments = context.parser.positionalArguments();
    // The first positional argument is the command's own name, so "keys count" gives two, and the
    // word to check is at index 1.
    if (arguments.size() != 2 || arguments.at(1) != QStringLiteral("count"))
        return context.Fail(ExitBadCommandLine, QStringLiteral("usage: zrt keys --port P count"));
    ControllerSession session;
    if (const ExitStatus status = context.OpenSession(session); status != ExitOk)
        return status;
    // The key rows go into the link's decoder before the count is requested, so that they are in
    // place when the reply comes.
    keys::RegisterKeyDecoderRows(session.Link().Decoder());
    KeyCountListener listener;
    keys::KeyOperations operations(session.Link(), listener);
    // False means that the request was not started, so there is nothing to wait for, and the
    // listener's refusal text is the error shown.
    if (!operations.ReadKeyCounts())
        return context.Fail(ExitNoAnswer, listener.refusal);
    if (!session.WaitUntil([&] { return listener.counts.has_value(); }, ReplyTimeout))
        return context.Fail(ExitNoAnswer,
                            QStringLiteral("Контролерът не върна броя на ключовете."));
    if (context.json)
        context.PrintJson(
            QJsonObject{{"total", listener.counts->total}, {"active", listener.counts->active}});
    else
        context.Print(QStringLiteral("%1 ключа, %2 активни")
                          .arg(listener.counts->total)
                          .arg(listener.counts->active));
    return ExitOk;
}

} // namespace zrt::cli
