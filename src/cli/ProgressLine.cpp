/*
 * Builds the progress text from the counts and the elapsed time and writes it over the previous
 * one, with the time of the last write holding back calls that come too soon.
 */
#include "cli/ProgressLine.h"
#include "platform/CountPhrase.h"

#include <cstdio>
#include <unistd.h>

namespace zrt::cli {

namespace {

constexpr std::chrono::milliseconds ShowEvery{200};

QString Duration(long long seconds) {
    // 125 seconds give "2:05"; there is no hours part, so 3600 give "60:00".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString ProgressText(int records, int done, int total, std::chrono::milliseconds elapsed) {
    const double seconds = static_cast<double>(elapsed.count()) / 1000.0;
    const double rate = seconds > 0 ? done / seconds : 0;
    QString text = platform::CountPhrase(records, platform::counted::Records);
    if (total > 0)
        text += QStringLiteral(", %1/%2").arg(done).arg(total);
    text += QStringLiteral(", %1/с").arg(rate, 0, 'f', 1);
    // With 40 of 100 done in 20 seconds the rate is 2.0, and 60 / 2.0 leaves "0:30"; the 0.5
    // rounds to the nearest second. Without a total or a rate, the elapsed time is shown.
    if (total > 0 && rate > 0)
        text += QStringLiteral(", остават %1")
                    .arg(Duration(static_cast<long long>((total - done) / rate + 0.5)));
    else
        text += QStringLiteral(", %1").arg(Duration(static_cast<long long>(seconds)));
    return text;
}

ProgressLine::ProgressLine()
    : enabled_(isatty(STDERR_FILENO) == 1), start_(Clock::now()), lastShown_(start_) {}

void ProgressLine::Show(int records, int done, int total) {
    const Clock::time_point now = Clock::now();
    if (!enabled_ || (shown_ && now - lastShown_ < ShowEvery))
        return;
    lastShown_ = now;
    shown_ = true;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - start_);
    // The carriage return goes back to the line's start, and the escape sequence clears what a
    // longer text left there.
    const QByteArray line = ("\r\033[K" + ProgressText(records, done, total, elapsed)).toUtf8();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}

void ProgressLine::Finish() {
    if (!enabled_ || !shown_)
        return;
    std::fputs("\n", stderr);
    shown_ = false;
}

} // namespace zrt::cli
