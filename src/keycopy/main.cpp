// keycopy: copies runs of keys between a lock system and a buffer of 999 positions, keeps the
// buffer in scrambled key files, and converts RFID key codes between controller generations.
#include "ZrtVersion.h"
#include "keycopy/KeyCopyMessages.h"
#include "keycopy/MainFormF.h"
#include "platform/LastPort.h"
#include "platform/PortList.h"
#include "platform/PosixSerialPort.h"
#include "platform/QtTranslations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <cstring>

namespace {

const QCommandLineOption PortOption(
    QStringLiteral("port"),
    QStringLiteral(
        "Серийният порт, който да се отвори при стартиране: име от списъка (ttyUSB0) или път "
        "(/dev/ttyUSB0, псевдотерминал). Без тази опция се отваря последно използваният порт, а "
        "ако "
        "той липсва — първият от списъка."),
    QStringLiteral("ИМЕ|ПЪТ"));
const QCommandLineOption SettingsOption(
    QStringLiteral("settings"),
    QStringLiteral("Файл, в който keycopy помни последно използвания порт, под свой ключ "
                   "[LastPort]; всички други ключове на файла се запазват, така че може да е "
                   "общ с файла на ZRT_ZEVE (по подразбиране keycopy.ini в папката с "
                   "настройките на потребителя, ~/.config/Vorn/ZRT)."),
    QStringLiteral("ФАЙЛ"));

void DescribeCommandLine(QCommandLineParser& parser) {
    QCoreApplication::setApplicationName(QStringLiteral("keycopy"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(zrt::Version));
    parser.setApplicationDescription(
        QStringLiteral("Tessan Copy Key: копира ключове между заключваща система и буферна памет "
                       "за ключове."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(PortOption);
    parser.addOption(SettingsOption);
}

// Help and version are printed without a display, so they work on any terminal.
bool AsksOnlyForText(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        for (const char* option : {"-h", "-?", "--help", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0)
                return true;
    return false;
}

QString LastPortFile(const QCommandLineParser& parser) {
    // A relative path is resolved against the current folder now, so a later change of folder
    // cannot move the file.
    if (parser.isSet(SettingsOption))
        return QFileInfo(parser.value(SettingsOption)).absoluteFilePath();
    // The generic location does not include the application's name, so the folders and the file
    // name are spelled out here.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vorn/ZRT/keycopy.ini");
}

} // namespace

int main(int argc, char** argv) {
    if (AsksOnlyForText(argc, argv)) {
        QCoreApplication app(argc, argv);
        zrt::platform::InstallQtBulgarian();
        QCommandLineParser parser;
        DescribeCommandLine(parser);
        parser.process(app);
        return 0;
    }

    QApplication app(argc, argv);
    zrt::platform::InstallQtBulgarian();
    QCommandLineParser parser;
    DescribeCommandLine(parser);
    parser.process(app);

    const QList<zrt::platform::PortEntry> ports = zrt::platform::AvailablePorts();
    QStringList portNames;
    for (const zrt::platform::PortEntry& port : ports)
        portNames << port.portName;
    zrt::keycopy::TMainFormF window(std::make_unique<zrt::platform::PosixSerialPort>(), portNames);
    const zrt::platform::LastPort lastPort(LastPortFile(parser));
    QObject::connect(&window, &zrt::keycopy::TMainFormF::PortOpened, &window,
                     [lastPort, &window](const QString& port) {
                         QString error;
                         if (!lastPort.Remember(port, &error))
                             zrt::keycopy::messages::ShowError(&window, error);
                     });
    window.show();

    const QString chosen =
        zrt::platform::PortAtStart(parser.value(PortOption), lastPort.Read(), ports);
    const QString initialPort = chosen.isEmpty() ? portNames.value(0) : chosen;
    // Opened once the window is up, so that a port that cannot be opened is reported over it.
    QTimer::singleShot(0, &window, [&window, initialPort] { window.ChoosePort(initialPort); });
    return app.exec();
}
