// The progress line of a long read on standard error: records, rate and the time left where the
// end is known, rewritten in place at most five times a second. Only when standard error is a
// terminal; a script's log gets none of it.
#pragma once

#include <QString>
#include <chrono>

namespace zrt::cli {

class ProgressLine {
public:
    ProgressLine();

    // `done` of `total` steps (total 0: not known); `records` read so far.
    void Show(int records, int done, int total);
    // Ends the line so that what follows starts on a line of its own.
    void Finish();

private:
    using Clock = std::chrono::steady_clock;

    bool enabled_;
    bool shown_ = false;
    Clock::time_point start_;
    Clock::time_point lastShown_;
};

// The text of the line; `elapsed` since the read began.
QString ProgressText(int records, int done, int total, std::chrono::milliseconds elapsed);

} // namespace zrt::cli
