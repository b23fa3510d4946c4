/*
 * Prints the key counts of a controller, or one row for each key number of a range, as text or
 * JSON. RunKeys checks the action and the options before it opens the session, then shares one
 * KeyListener between KeyOperations and the chosen action. An action sends a request and waits in
 * the session until the listener's callback has filled the matching optional. List prints each row
 * as soon as it is read, so a list that stops midway leaves the earlier rows in the output.
 */
#include "cli/Commands.h"

#include "cli/ChainRunner.h"
#include "cli/ControllerSession.h"
#include "cli/EventOutput.h"
#include "cli/Interrupt.h"
#include "cli/ProgressLine.h"
#include "cli/UsersLookup.h"
#include "keys/core/KeyNumbers.h"
#include "keys/core/KeyOperations.h"
#include "platform/CountPhrase.h"

#include <QCoreApplication>

namespace zrt::cli {

namespace {

// Limits the wait for a single request, so a long list gets a fresh five seconds for each key.
constexpr std::chrono::milliseconds ReplyTimeout{5000};

// What the key operations answer; a command tool asks one thing at a time.
class KeyListener final : public keys::KeyOperationsListener {
public:
    // An empty optional means that no answer has come yet; the wait conditions test just that.
    std::optional<keys::KeyCounts> counts;
    std::optional<keys::KeyPosition> position;
    void KeyCountRead(const keys::KeyCounts& read) override { counts = read; }
    void KeyStatusRead(std::uint8_t type, std::uint8_t status) override {
        // The callback brings no key number, so the first field is a fixed 0 and List prints its
        // own loop counter instead.
        position = keys::KeyPosition{0, type, status};
    }
    void PresentedKeyRead(const keys::KeyPosition&) override {}
    void NoticeDue(const QString&) override {}
};

// Why a read did not go out: the operations' problem message, which a refused command tells once
// the call has returned.
QString NotSent(const ControllerSession& session) {
    QCoreApplication::processEvents();
    // With no problem noted the index is -1, for which value() gives an empty text where at()
    // would be out of range.
    return session.Messages().Problems().value(session.Messages().Problems().size() - 1);
}

// Gives nothing for text that is not a whole number, for a number too large for int, and for one
// outside the key number range, so the caller needs a single test.
std::optional<int> KeyNumberOption(const CommandContext& context, const QString& name) {
    bool ok = false;
    const int number = context.parser.value(name).toInt(&ok);
    if (!ok || number < keys::FirstKeyNumber || number > keys::LastKeyNumber)
        return std::nullopt;
    return number;
}

ExitStatus Count(const CommandContext& context, ControllerSession& session,
                 keys::KeyOperations& operations, KeyListener& listener) {
    // A false return means the request did not go out, so there is no answer to wait for.
    if (!operations.ReadKeyCounts())
        return context.Fail(ExitNoAnswer, NotSent(session));
    if (!session.WaitUntil([&] { return listener.counts.has_value(); }, ReplyTimeout))
        return context.Fail(ExitNoAnswer,
                            QStringLiteral("Контролерът не върна броя на ключовете."));
    if (context.json)
        context.PrintJson(
            QJsonObject{{"total", listener.counts->total}, {"active", listener.counts->active}});
    else
        context.Print(
            QStringLiteral("%1, активни: %2")
                .arg(platform::CountPhrase(listener.counts->total, platform::counted::Keys))
                .arg(listener.counts->active));
    return ExitOk;
}

ExitStatus List(const CommandContext& context, ControllerSession& session,
                keys::KeyOperations& operations, KeyListener& listener, int first, int last) {
    keys::UsersList users;
    // The names are loaded before the header and the first request, so a failure here ends the
    // command without a partial list.
    if (const ExitStatus status = LoadNamedUsers(context, users); status != ExitOk)
        return status;
    if (!context.json)
        context.Print(QStringLiteral("Ключ Ном.,Тип,Статус,Име"));
    ProgressLine progress;
    for (int key = first; key <= last; ++key) {
        // The previous key's answer must go before the next request: left in place it would
        // satisfy the wait at once and be printed under the wrong key.
        listener.position.reset();
        if (!operations.ReadKeyStatus(key)) {
            progress.Finish();
            return context.Fail(ExitNoAnswer, NotSent(session));
        }
        if (!session.WaitUntil([&] { return listener.position.has_value(); }, ReplyTimeout)) {
            progress.Finish();
            // A failed wait is checked for a signal first, so that the exit status follows the
            // signal and is not taken for a silent controller. If a list from 1 is interrupted
            // while waiting for key 5, the rows of keys 1 to 4 are already out and the message
            // names that range.
            if (Interrupted())
                return context.Fail(InterruptedStatus(),
                                    QStringLiteral("Прекъснато; изведени са ключовете от %1 до %2.")
                                        .arg(first)
                                        .arg(key - 1));
            return context.Fail(
                ExitNoAnswer,
                QStringLiteral("Четенето спря на ключ %1: контролерът не отговори%2; изведени "
                               "са ключовете от %3 до %4.")
                    .arg(key)
                    .arg(ExchangeCheckDetail(session))
                    .arg(first)
                    .arg(key - 1));
        }
        const QString name = users.FindUserName(key);
        const QString status = keys::KeyStatusText(listener.position->status);
        const QString type = keys::KeyTypeText(listener.position->type);
        // Each key is an object of its own, not an element of one array, so the rows already
        // written stay readable if the read stops. The status byte goes out beside its text.
        if (context.json)
            context.PrintJsonLine(QJsonObject{{"key", key},
                                              {"type", type},
                                              {"status", status},
                                              {"statusByte", listener.position->status},
                                              {"holder", name}});
        else
            context.Print(QStringLiteral("%1,%2,%3,%4")
                              .arg(key)
                              .arg(CsvField(type), CsvField(status), CsvField(name)));
        // One step gives one row, so records and done are the same figure: in a list from 10 to
        // 19, key 12 shows 3 of 10.
        progress.Show(key - first + 1, key - first + 1, last - first + 1);
    }
    progress.Finish();
    return ExitOk;
}

} // namespace

QList<QCommandLineOption> KeysOptions() {
    return {
        {"from", QStringLiteral("list: номерът на първия ключ (по подразбиране 1)."),
         QStringLiteral("N")},
        {"to",
         QStringLiteral(
             "list: номерът на последния ключ (по подразбиране броят ключове на модела)."),
         QStringLiteral("N")},
        NamesFileOption(),
    };
}

ExitStatus RunKeys(const CommandContext& context) {
    const QStringList arguments = context.parser.positionalArguments();
    // The action is the second positional argument; value() gives an empty text when it is
    // missing, and the size test then refuses the command.
    const QString action = arguments.value(1);
    if (arguments.size() != 2 ||
        (action != QStringLiteral("count") && action != QStringLiteral("list")))
        return context.Fail(ExitBadCommandLine,
                            QStringLiteral("Употреба: zrt keys count|list (zrt keys --help)."));
    // An end left empty means that its option was not given, which the defaults further down rely
    // on. A given but bad value ends the command here, before the session is opened.
    std::optional<int> range[2];
    const char* const rangeOptions[2] = {"from", "to"};
    for (int end = 0; end < 2; ++end) {
        const QString option = QString::fromLatin1(rangeOptions[end]);
        if (!context.parser.isSet(option))
            continue;
        range[end] = KeyNumberOption(context, option);
        if (!range[end])
            return context.Fail(ExitBadCommandLine,
                                QStringLiteral("--%1 трябва да е номер на ключ от %2 до %3.")
                                    .arg(option)
                                    .arg(keys::FirstKeyNumber)
                                    .arg(keys::LastKeyNumber));
    }
    ControllerSession session;
    if (const ExitStatus status = context.OpenSession(session); status != ExitOk)
        return status;
    KeyListener listener;
    // Declared after the session and the listener it is built on, so it is destroyed before them.
    keys::KeyOperations operations(session.Link(), session.LinkGuard(), listener);
    if (action == QStringLiteral("count"))
        return Count(context, session, operations, listener);
    // By default the model's capacity, as far as the key numbers go.
    const int capacity = session.Active().KeysMax;
    // Without --to, a capacity of 500 ends the list at key 500, or at LastKeyNumber if that is
    // lower; a capacity of 0 or less gives LastKeyNumber. An explicit --to is not limited by the
    // capacity.
    const int first = range[0].value_or(keys::FirstKeyNumber);
    const int to = range[1].value_or(capacity > 0 ? std::min(capacity, keys::LastKeyNumber)
                                                  : keys::LastKeyNumber);
    // This check has to wait for the session because the default end depends on the model: --from
    // 900 alone is refused when the capacity is 500.
    if (to < first)
        return context.Fail(ExitBadCommandLine,
                            QStringLiteral("--to %1 е преди --from %2.").arg(to).arg(first));
    return List(context, session, operations, listener, first, to);
}

} // namespace zrt::cli
