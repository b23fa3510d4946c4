#include "Zrt.h"

#include "ArchiveOption.h"
#include "Commands.h"
#include "DataFolder.h"
#include "Interrupt.h"

#include <array>
#include <cstdio>

namespace zrt::cli {

namespace {

constexpr std::array<Subcommand, 7> Subcommands{{
    {"ports", "List the serial ports with their descriptions.", AddNoOptions, RunPorts, false},
    {"identify", "Model, version, production date, QC mark and line type of the controller.",
     AddNoOptions, RunIdentify},
    {"events", "Read the event memory as CSV (or Log.csv).", AddEventsOptions, RunEvents},
    {"clock", "Read the controller's clock, or set it with --set.", AddClockOptions, RunClock},
    {"keys", "Key table: count.", AddKeysOptions, RunKeys},
    {"config", "Configuration backup, diff against a backup, restore.", AddConfigOptions,
     RunConfig},
    {"archive", "The event archive: query its events, list its sites.", AddArchiveOptions,
     RunArchive, false},
}};

void Write(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

QString Overview() {
    QString text = QStringLiteral(
        "Usage: zrt <command> [options]\n\nThe lock controller from scripts: the same link and "
        "chains as ZRT_ZEVE, without a display.\n\nCommands:\n");
    for (const Subcommand& command : Subcommands)
        text += QStringLiteral("  %1%2\n")
                    .arg(QString::fromLatin1(command.name), -10)
                    .arg(QString::fromLatin1(command.summary));
    text += QStringLiteral(
        "\nzrt <command> --help shows the options of a command.\n\nExit status: 0 done, 1 config "
        "diff found differences, 2 bad command line, 3 port not opened, 4 controller did not "
        "answer, 5 write refused or not taken, 6 file error, 130 interrupted (what was read is "
        "kept).\n");
    return text;
}

const Subcommand* FindSubcommand(const QString& name) {
    for (const Subcommand& command : Subcommands) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

} // namespace

int RunZrt(const QStringList& arguments) {
    const QString name = arguments.value(1);
    if (name == QStringLiteral("--help") || name == QStringLiteral("-h") ||
        name == QStringLiteral("help")) {
        Write(stdout, Overview());
        return ExitOk;
    }
    const Subcommand* command = FindSubcommand(name);
    if (command == nullptr) {
        Write(stderr, name.isEmpty() ? Overview()
                                     : QStringLiteral("zrt: unknown command \"%1\" (zrt --help "
                                                      "lists them).\n")
                                           .arg(name));
        return ExitBadCommandLine;
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(command->summary));
    parser.addPositionalArgument(name, QStringLiteral("The command."));
    const QCommandLineOption help = parser.addHelpOption();
    parser.addOption({"json", "Machine-readable output (JSON)."});
    parser.addOption({"data-dir", "The data folder (Users.lst).", "folder"});
    if (command->needsPort) {
        parser.addOption({"port", "The serial port: a name (ttyUSB0) or a path.", "port"});
        parser.addOption({"timeout", "Seconds to wait for the controller (default 5).", "seconds"});
    }
    command->addOptions(parser);
    if (!parser.parse(WithBareArchiveOption(arguments))) {
        Write(stderr, QStringLiteral("zrt %1: %2\n").arg(name, parser.errorText()));
        return ExitBadCommandLine;
    }
    if (parser.isSet(help)) {
        Write(stdout, parser.helpText());
        return ExitOk;
    }
    QString folderError;
    settings::PrepareDataFolder(parser.value("data-dir"), &folderError);
    InstallInterruptHandler();
    const CommandContext context{parser, parser.isSet("json")};
    return command->run(context);
}

} // namespace zrt::cli
