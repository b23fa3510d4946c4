// The subcommands of zrt archive that bring records in: push (what waits in the event journal)
// and import (records a file kept).
#pragma once

#include "cli/CommandContext.h"

namespace zrt::cli {

ExitStatus RunArchivePush(const CommandContext& context);
ExitStatus RunArchiveImport(const CommandContext& context);

} // namespace zrt::cli
