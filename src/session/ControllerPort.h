// Opening the controller's serial line at connect: the line settings and timeouts the link
// relies on, and what went wrong in words the user can act on.
#pragma once

#include "platform/SerialLine.h"

#include <QString>
#include <memory>

namespace zrt::session {

struct OpenedPort {
    // Open and set up, or null when the system refused the port.
    std::unique_ptr<platform::SerialLine> line;
    // The port opened but did not take every line setting (the program warns and goes on).
    bool settingsRefused = false;
    // Why the port failed or what it refused; empty when all went well.
    QString reason;
    // The kind of failure, for a caller that acts on it (waits while another program holds the
    // port); None when all went well.
    platform::SerialError error = platform::SerialError::None;
};

// Opens a port name ("ttyUSB0") or a path (/dev/ttyUSB0, a pty) at 9600 8N2 with DTR on and the
// controller program's read timeouts.
OpenedPort OpenControllerPort(const QString& nameOrPath);

// The history line that records why a port could not be opened or set up.
QString PortProblemLine(const QString& stamp, const QString& port, const QString& reason);

} // namespace zrt::session
