// Ctrl+C (SIGINT) and SIGTERM during a long read: the handler only raises a flag, which the
// waiting loop looks at, so the read ends between two exchanges and what was read is kept.
#pragma once

namespace zrt::cli {

void InstallInterruptHandler();
bool Interrupted();

} // namespace zrt::cli
