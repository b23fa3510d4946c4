#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace zrt::app {

CommandLineResult ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("ZRT: конфигуриране на заключващи системи Tessan през сериен порт."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"),
        QStringLiteral("Сериен порт за връзка: име (ttyUSB0) или път (/dev/ttyUSB0)."),
        QStringLiteral("ИМЕ|ПЪТ"));
    const QCommandLineOption dataDirOption(
        QStringLiteral("data-dir"),
        QStringLiteral("Папката с данни на програмата (ZRT.ini, Users.lst, ZRT Help.pdf)."),
        QStringLiteral("ПАПКА"));
    const QCommandLineOption settingsOption(
        QStringLiteral("settings"), QStringLiteral("Файл с настройките и профилите на програмата."),
        QStringLiteral("ФАЙЛ"));
    parser.addOptions({portOption, dataDirOption, settingsOption});

    CommandLineResult result;
    if (!parser.parse(arguments)) {
        result.outcome = CommandLineResult::Outcome::Error;
        result.text = parser.errorText() + QStringLiteral("\n") +
                      QStringLiteral("Вижте --help за възможните опции.");
        return result;
    }
    // --help-all, which Qt adds beside --help, shows the same text: the program passes no Qt
    // option of its own to the user.
    if (parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"))) {
        result.outcome = CommandLineResult::Outcome::ShowText;
        result.text = parser.helpText();
        return result;
    }
    if (parser.isSet(versionOption)) {
        result.outcome = CommandLineResult::Outcome::ShowText;
        result.text = QCoreApplication::applicationName() + QStringLiteral(" ") +
                      QCoreApplication::applicationVersion();
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.outcome = CommandLineResult::Outcome::Error;
        result.text = QStringLiteral("Непознат аргумент: ") + parser.positionalArguments().first() +
                      QStringLiteral("\nВижте --help за възможните опции.");
        return result;
    }
    result.options = {parser.value(portOption), parser.value(dataDirOption),
                      parser.value(settingsOption)};
    return result;
}

bool AsksForText(const QStringList& arguments) {
    static const QStringList textOptions{QStringLiteral("-h"), QStringLiteral("--help"),
                                         QStringLiteral("-?"), QStringLiteral("--help-all"),
                                         QStringLiteral("-v"), QStringLiteral("--version")};
    // Index 0 holds the program name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (textOptions.contains(arguments[i]))
            return true;
    }
    return false;
}

} // namespace zrt::app
