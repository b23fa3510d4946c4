// keycopy: copies runs of keys between a lock system and a buffer of 999 positions, keeps the
// buffer in scrambled key files, and converts RFID key codes between controller generations.
#include "MainFormF.h"
#include "PortList.h"
#include "PosixSerialPort.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

namespace {

QStringList PortNames() {
    QStringList names;
    for (const zrt::platform::PortEntry& port : zrt::platform::AvailablePorts())
        names << port.portName;
    return names;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("keycopy"));
    QApplication::setApplicationVersion(QStringLiteral("1.3"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Tessan Copy Key: copies keys between a lock system and a key buffer."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"),
        QStringLiteral("Serial port to open at start: a name from the list (ttyUSB0) or a path "
                       "(/dev/ttyUSB0, a pseudo-terminal)."),
        QStringLiteral("NAME|PATH"));
    parser.addOption(portOption);
    parser.process(app);

    const QStringList ports = PortNames();
    zrt::keycopy::TMainFormF window(std::make_unique<zrt::platform::PosixSerialPort>(), ports);
    window.show();

    const QString initialPort =
        parser.isSet(portOption) ? parser.value(portOption) : ports.value(0);
    // Opened once the window is up, so that a port that cannot be opened is reported over it.
    QTimer::singleShot(0, &window, [&window, initialPort] { window.ChoosePort(initialPort); });
    return app.exec();
}
