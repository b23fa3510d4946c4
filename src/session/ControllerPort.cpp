/*
 * Opens the controller's serial line and reports the outcome as a usable line, a reason text or
 * both.
 */
#include "session/ControllerPort.h"

#include "platform/PosixSerialPort.h"

namespace zrt::session {

OpenedPort OpenControllerPort(const QString& nameOrPath) {
    auto port = std::make_unique<platform::PosixSerialPort>();
    port->setTimeouts(platform::ControllerTimeouts);
    OpenedPort result;
    if (!port->open(nameOrPath.toStdString(), platform::ControllerLine)) {
        result.reason = QString::fromStdString(port->lastErrorText());
        result.error = port->lastError();
        return result;
    }
    // A successful open can still leave SettingsRefused behind, so the error is checked again; the
    // line is handed over all the same.
    if (port->lastError() == platform::SerialError::SettingsRefused) {
        result.settingsRefused = true;
        result.reason = QString::fromStdString(port->lastErrorText());
        result.error = port->lastError();
    }
    result.line = std::move(port);
    return result;
}

// With "12:00", "ttyUSB0" and "busy" the line ends in "12:00 :ttyUSB0: busy".
QString PortProblemLine(const QString& stamp, const QString& port, const QString& reason) {
    return QStringLiteral("ComPort      : ") + stamp + QStringLiteral(" :") + port +
           QStringLiteral(": ") + reason;
}

} // namespace zrt::session
