// How far a read of the event memory has come, as the window's progress line words it.
#pragma once

#include "events/core/EventReadChain.h"

#include <QString>

namespace zrt::events {

// Failed: a command got no reply. Refused: the link did not take the next command.
enum class ReadState { Running, Ended, Stopped, Failed, Refused };

struct ReadProgress {
    ReadMode mode = ReadMode::None;
    ReadState state = ReadState::Running;
    int records = 0;
    int address = 0;
    // The last-N read: its first address and the pointer; the pointer is -1 until it is known.
    int start = 0;
    int curPoint = -1;
    // Why the link refused the command (Refused).
    QString refusal;
};

QString ReadProgressText(const ReadProgress& progress);

// The progress bar: steps done and steps in all; 0 in all while that is not known.
struct ProgressSteps {
    int done = 0;
    int total = 0;
};
ProgressSteps ReadProgressSteps(const ReadProgress& progress);

} // namespace zrt::events
