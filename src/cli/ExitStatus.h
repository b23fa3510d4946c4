// The exit statuses of zrt, one for each kind of outcome a script may want to tell apart.
#pragma once

namespace zrt::cli {

enum ExitStatus : int {
    ExitOk = 0,
    // config diff: the controller and the file differ.
    ExitDiffers = 1,
    ExitBadCommandLine = 2,
    ExitPortNotOpened = 3,
    // The controller did not answer, or an exchange of a read failed.
    ExitNoAnswer = 4,
    // A write was refused (another model, nothing to write) or did not take.
    ExitWriteFailed = 5,
    // A file could not be read or written, or holds what it must not (a backup's wrong value).
    ExitFileError = 6,
    // Another program (another zrt from an overlapping cron job) holds the port.
    ExitPortBusy = 7,
    // Ctrl+C (SIGINT) ended a long read; what was read is kept.
    ExitInterrupted = 130,
    // SIGTERM (systemd stopping a unit, kill) ended it; what was read is kept.
    ExitTerminated = 143,
};

} // namespace zrt::cli
