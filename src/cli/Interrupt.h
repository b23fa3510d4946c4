// SIGINT (Ctrl+C) and SIGTERM during a long read: the handler only notes the signal, which the
// waiting loop looks at, so the read ends between two exchanges and what was read is kept.
#pragma once

#include "cli/ExitStatus.h"

namespace zrt::cli {

void InstallInterruptHandler();
bool Interrupted();
// 130 after SIGINT, 143 after SIGTERM, as a shell reports a program the signal ended.
ExitStatus InterruptedStatus();

} // namespace zrt::cli
