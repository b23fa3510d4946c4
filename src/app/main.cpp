// ZRT_ZEVE: the configuration program for Tessan lock controllers.
#include "ZrtVersion.h"
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "app/ProgramStart.h"
#include "platform/QtTranslations.h"

#include <QApplication>
#include <cstdio>
#include <optional>

namespace {

// Prints the help, the version or a command line error; nothing when the program is to run.
std::optional<int> AnswerCommandLine(const zrt::app::CommandLineResult& command) {
    switch (command.outcome) {
    case zrt::app::CommandLineResult::Outcome::ShowText:
        std::fputs(qPrintable(command.text + QStringLiteral("\n")), stdout);
        return 0;
    case zrt::app::CommandLineResult::Outcome::Error:
        std::fputs(qPrintable(command.text + QStringLiteral("\n")), stderr);
        return 2;
    case zrt::app::CommandLineResult::Outcome::Run:
        break;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("ZRT_ZEVE"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(zrt::Version));
    QCoreApplication::setOrganizationName(QStringLiteral("Vorn"));

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (zrt::app::AsksForText(arguments)) {
        // --help and --version answer without a display.
        const QCoreApplication textOnly(argc, argv);
        zrt::platform::InstallQtBulgarian();
        return AnswerCommandLine(zrt::app::ParseCommandLine(QCoreApplication::arguments()))
            .value_or(0);
    }

    // QApplication takes its own options (-platform, -style …) out of the arguments first.
    QApplication application(argc, argv);
    zrt::platform::InstallQtBulgarian();
    const zrt::app::CommandLineResult command =
        zrt::app::ParseCommandLine(QApplication::arguments());
    if (const std::optional<int> exitCode = AnswerCommandLine(command))
        return *exitCode;

    // The program ends when the user confirms the exit, whatever other windows are open.
    QApplication::setQuitOnLastWindowClosed(false);
    zrt::app::ProgramStart program(command.options);
    QObject::connect(&program.MainWindow(), &zrt::app::TForm1::ExitConfirmed, &application,
                     &QApplication::quit, Qt::QueuedConnection);
    program.MainWindow().show();
    return QApplication::exec();
}
