/*
 * Times a number of pings on an opened line, prints each outcome in text mode and then the totals.
 * The session keeps running counts of answered and unanswered pings, and the loop waits for either
 * count to move after each request. A signal ends the loop early, and the totals then cover the
 * pings done so far. The exit status is settled last: a signal comes first, then a complete lack
 * of answers, so a single answer is enough for success.
 */
#include "cli/Commands.h"

#include "cli/ControllerSession.h"
#include "cli/Interrupt.h"
#include "link/core/SyncType.h"

#include <QJsonArray>
#include <algorithm>

namespace zrt::cli {

namespace {

constexpr int DefaultPings = 3;
constexpr int MostPings = 1000;

QString LineTypeName(int syncIndex) {
    // A string_view need not end in a null character, so its length is passed along with the
    // pointer.
    const std::string_view name = link::SyncTypeName(syncIndex);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QString Milliseconds(double ms) {
    return QString::number(ms, 'f', 1);
}

} // namespace

QList<QCommandLineOption> PingOptions() {
    return {{"count", QStringLiteral("Брой проверки (по подразбиране 3)."), QStringLiteral("N")}};
}

// A ping (A5 A5 00 B6, answered 55 A5 0F F7) needs no identification: it tells whether anything
// answers on the line at all, which is the first question when a controller seems dead.
ExitStatus RunPing(const CommandContext& context) {
    int count = DefaultPings;
    if (context.parser.isSet("count")) {
        bool ok = false;
        count = context.parser.value("count").toInt(&ok);
        // A count of 0 is refused as well, so the loop asks at least once unless a signal has
        // already come.
        if (!ok || count < 1 || count > MostPings)
            return context.Fail(
                ExitBadCommandLine,
                QStringLiteral("--count трябва да е цяло число от 1 до %1, а е „%2“.")
                    .arg(MostPings)
                    .arg(context.parser.value("count")));
    }
    ControllerSession session;
    if (const ExitStatus status = context.OpenLine(session); status != ExitOk)
        return status;
    // The line type was detected at the opening; no re-detection between the pings, which would
    // stand in the place of the exchange being timed.
    session.WaitUntil([&] { return session.LinkStarted(); }, context.answerTimeout);
    session.Link().SetProfileApplied();
    const QString lineType = LineTypeName(session.SyncIndex());
    std::vector<double> times;
    int lost = 0;
    for (int ping = 0; ping < count && !Interrupted(); ++ping) {
        // The counts run on through the whole session, so they are compared with their values
        // before this request and not with zero: after two good pings, the third is answered when
        // the count leaves 2.
        const int answered = session.GoodPings();
        const int notAnswered = session.PingsNotAnswered();
        const auto asked = std::chrono::steady_clock::now();
        session.Link().RequestPing();
        session.WaitUntil(
            [&] {
                return session.GoodPings() != answered || session.PingsNotAnswered() != notAnswered;
            },
            context.answerTimeout);
        if (session.GoodPings() != answered) {
            // The time ends at the moment the session noted for the answer, not when the wait
            // returned, so a delay in waking up is not added to it.
            times.push_back(
                std::chrono::duration<double, std::milli>(session.LastPingAnswer() - asked)
                    .count());
            if (!context.json)
                context.Print(QStringLiteral("Отговор от %1: линия %2, време %3 ms")
                                  .arg(context.port, lineType, Milliseconds(times.back())));
        } else if (!Interrupted()) {
            // A wait that times out with neither count changed is a loss too. A ping cut short by
            // a signal is neither answered nor lost, which keeps it out of the totals.
            ++lost;
            if (!context.json)
                context.Print(QStringLiteral("Няма отговор от %1").arg(context.port));
        }
    }
    // Two answers and one loss make 3, which can be less than the requested count after an
    // interruption.
    const int asked = static_cast<int>(times.size()) + lost;
    // On an empty list min_element returns the end iterator, which must not be dereferenced, hence
    // the 0.
    const double least = times.empty() ? 0 : *std::min_element(times.begin(), times.end());
    const double most = times.empty() ? 0 : *std::max_element(times.begin(), times.end());
    double sum = 0;
    for (const double time : times)
        sum += time;
    const double mean = times.empty() ? 0 : sum / static_cast<double>(times.size());
    if (context.json) {
        QJsonArray list;
        for (const double time : times)
            list.append(time);
        QJsonObject result{{"port", context.port},
                           {"lineType", lineType},
                           {"sent", asked},
                           {"answered", static_cast<int>(times.size())},
                           {"milliseconds", list}};
        // Without answers the three figures are left out of the JSON, so that their placeholder
        // zeros are not read as measured times.
        if (!times.empty()) {
            result.insert("min", least);
            result.insert("avg", mean);
            result.insert("max", most);
        }
        context.PrintJson(result);
    } else {
        context.Print(QStringLiteral("Отговори: %1 от %2").arg(times.size()).arg(asked) +
                      (times.empty() ? QString()
                                     : QStringLiteral(", време мин/ср/макс %1/%2/%3 ms")
                                           .arg(Milliseconds(least), Milliseconds(mean),
                                                Milliseconds(most))));
    }
    if (Interrupted())
        return InterruptedStatus();
    if (times.empty())
        return context.Fail(ExitNoAnswer,
                            QStringLiteral("Контролерът на %1 не отговаря на ping: проверете "
                                           "кабела и захранването.")
                                .arg(context.port));
    return ExitOk;
}

} // namespace zrt::cli
