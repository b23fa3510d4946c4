// The application object that chains, timers and queued hand-offs need, made once for the whole
// run of a fuzz target (libFuzzer calls the target without one).
#pragma once

namespace zrt::fuzz {

void EnsureApplication();

} // namespace zrt::fuzz
