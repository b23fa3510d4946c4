// keycopy: copies runs of keys between a lock system and a buffer of 999 positions, keeps the
// buffer in scrambled key files, and converts RFID key codes between controller generations.
#include "MainFormF.h"
#include "PortList.h"
#include "PosixSerialPort.h"
#include "ZrtVersion.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstring>

namespace {

const QCommandLineOption PortOption(
    QStringLiteral("port"),
    QStringLiteral("Serial port to open at start: a name from the list (ttyUSB0) or a path "
                   "(/dev/ttyUSB0, a pseudo-terminal)."),
    QStringLiteral("NAME|PATH"));

void DescribeCommandLine(QCommandLineParser& parser) {
    QCoreApplication::setApplicationName(QStringLiteral("keycopy"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(zrt::Version));
    parser.setApplicationDescription(
        QStringLiteral("Tessan Copy Key: copies keys between a lock system and a key buffer."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(PortOption);
}

// Help and version are printed without a display, so they work on any terminal.
bool AsksOnlyForText(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        for (const char* option : {"-h", "-?", "--help", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0)
                return true;
    return false;
}

QStringList PortNames() {
    QStringList names;
    for (const zrt::platform::PortEntry& port : zrt::platform::AvailablePorts())
        names << port.portName;
    return names;
}

} // namespace

int main(int argc, char** argv) {
    if (AsksOnlyForText(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCommandLineParser parser;
        DescribeCommandLine(parser);
        parser.process(app);
        return 0;
    }

    QApplication app(argc, argv);
    QCommandLineParser parser;
    DescribeCommandLine(parser);
    parser.process(app);

    const QStringList ports = PortNames();
    zrt::keycopy::TMainFormF window(std::make_unique<zrt::platform::PosixSerialPort>(), ports);
    window.show();

    const QString initialPort =
        parser.isSet(PortOption) ? parser.value(PortOption) : ports.value(0);
    // Opened once the window is up, so that a port that cannot be opened is reported over it.
    QTimer::singleShot(0, &window, [&window, initialPort] { window.ChoosePort(initialPort); });
    return app.exec();
}
