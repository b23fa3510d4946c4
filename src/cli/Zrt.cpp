/*
 * Runs one invocation of the tool, from the raw arguments to the exit status. Help and version
 * requests are answered first; otherwise the command is looked up, its arguments are parsed with a
 * parser made for it, and the common options are checked and stored in a CommandContext that the
 * command's run function receives. A bad argument found on the way ends the run with
 * ExitBadCommandLine before the data folder is prepared or the command starts. The application
 * object must exist before RunZrt is called, since the translator is installed into it.
 */
#include "cli/Zrt.h"

#include "ZrtVersion.h"
#include "cli/ArchiveOption.h"
#include "cli/CommandHelp.h"
#include "cli/Commands.h"
#include "cli/Interrupt.h"
#include "session/RememberedSyncType.h"
#include "settings/DataFolder.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QTranslator>
#include <cmath>
#include <cstdio>

namespace zrt::cli {

namespace {

// The parser's own messages about a value, in the tool's language.
class ParserMessages final : public QTranslator {
public:
    // Qt looks texts up by their English source, so these strings must match the parser's own
    // exactly. A null result means "not translated" and lets Qt fall back to another translator or
    // to the English text. The %1 stays in place for the parser to fill with the option.
    QString translate(const char* context, const char* sourceText, const char*,
                      int) const override {
        if (qstrcmp(context, "QCommandLineParser") != 0)
            return {};
        if (qstrcmp(sourceText, "Missing value after '%1'.") == 0)
            return QStringLiteral("След %1 липсва стойност.");
        if (qstrcmp(sourceText, "Unexpected value after '%1'.") == 0)
            return QStringLiteral("%1 не приема стойност.");
        return {};
    }
    // No translation file is loaded, so the base class would call itself empty, and
    // installTranslator reports failure for an empty translator.
    bool isEmpty() const override { return false; }
};

void Write(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

// Tested on the first argument only; --help after a command name is an option of that command's
// parser.
bool AsksForHelp(const QString& argument) {
    return argument == QStringLiteral("--help") || argument == QStringLiteral("-h") ||
           argument == QStringLiteral("help");
}

QString ParseError(const QCommandLineParser& parser) {
    const QStringList unknown = parser.unknownOptionNames();
    // Other errors, such as a missing value, have their text from the parser, by way of
    // ParserMessages.
    if (unknown.isEmpty())
        return parser.errorText();
    QStringList options;
    // The parser gives unknown names without dashes, so they are put back by length: "x" and "foo"
    // are shown as "-x, --foo".
    for (const QString& name : unknown)
        options.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    return (options.size() == 1 ? QStringLiteral("Непозната опция %1.")
                                : QStringLiteral("Непознати опции %1."))
        .arg(options.join(QStringLiteral(", ")));
}

// Seconds as --timeout and --wait take them: a number, above zero (or zero where allowed).
std::optional<std::chrono::milliseconds> Seconds(const QString& text, bool zeroAllowed) {
    bool ok = false;
    const double seconds = text.trimmed().toDouble(&ok);
    constexpr double Day = 24 * 60 * 60;
    if (!ok || !std::isfinite(seconds) || seconds < 0 || (seconds == 0 && !zeroAllowed) ||
        seconds > Day)
        return std::nullopt;
    return std::chrono::milliseconds(static_cast<long long>(std::llround(seconds * 1000)));
}

int Refuse(const QString& command, const QString& message) {
    // The command and the message are filled in by one arg call, so a "%1" typed by the user
    // inside a refused value is printed as it is.
    Write(stderr, QStringLiteral("zrt %1: %2 (zrt %1 --help)\n").arg(command, message));
    return ExitBadCommandLine;
}

} // namespace

int RunZrt(const QStringList& arguments) {
    ParserMessages messages;
    QCoreApplication::installTranslator(&messages);
    const QString name = arguments.value(1);
    if (AsksForHelp(name)) {
        // "zrt help clock" shows the help of clock; a missing or unknown name gives the overview,
        // still with ExitOk.
        const Subcommand* about = FindSubcommand(arguments.value(2));
        Write(stdout, about != nullptr ? CommandHelp(*about) : OverviewHelp());
        return ExitOk;
    }
    if (name == QStringLiteral("--version") || name == QStringLiteral("-v")) {
        Write(stdout, QStringLiteral("zrt %1\n").arg(QString::fromLatin1(zrt::Version)));
        return ExitOk;
    }
    const Subcommand* command = FindSubcommand(name);
    if (command == nullptr) {
        // Running zrt with no command prints the same overview as help, but on standard error and
        // with a failing status, so a script does not take it for success.
        Write(stderr, name.isEmpty() ? OverviewHelp()
                                     : QStringLiteral("zrt: непозната команда „%1“ (zrt --help "
                                                      "изброява командите).\n")
                                           .arg(name));
        return ExitBadCommandLine;
    }

    QCommandLineParser parser;
    parser.addOptions(command->options());
    parser.addOptions(CommonOptions(command->needsPort));
    // parse returns its errors here, where process would print them and end the program itself,
    // with its own wording and status.
    if (!parser.parse(WithBareArchiveOption(arguments)))
        return Refuse(name, ParseError(parser));
    // Comes after a successful parse, so a mistyped option next to --help is reported instead of
    // the help.
    if (parser.isSet(QStringLiteral("help"))) {
        Write(stdout, CommandHelp(*command));
        return ExitOk;
    }
    CommandContext context(parser);
    context.json = parser.isSet(QStringLiteral("json"));
    // The same flag chose the common options above. For a command without a port the context keeps
    // its defaults for these fields.
    if (command->needsPort) {
        // --port wins over ZRT_PORT; with neither, the port is left empty.
        context.port =
            parser.isSet(QStringLiteral("port"))
                ? parser.value(QStringLiteral("port"))
                : QProcessEnvironment::systemEnvironment().value(QStringLiteral("ZRT_PORT"));
        if (parser.isSet(QStringLiteral("timeout"))) {
            const auto timeout = Seconds(parser.value(QStringLiteral("timeout")), false);
            if (!timeout)
                return Refuse(
                    name,
                    QStringLiteral("--timeout трябва да е брой секунди, по-голям от 0, а е „%1“.")
                        .arg(parser.value(QStringLiteral("timeout"))));
            context.answerTimeout = *timeout;
        }
        if (parser.isSet(QStringLiteral("wait"))) {
            // Zero is allowed here, unlike for --timeout.
            const auto wait = Seconds(parser.value(QStringLiteral("wait")), true);
            if (!wait)
                return Refuse(name,
                              QStringLiteral("--wait трябва да е брой секунди (0 или повече), "
                                             "а е „%1“.")
                                  .arg(parser.value(QStringLiteral("wait"))));
            context.portWait = *wait;
        }
        if (parser.isSet(QStringLiteral("sync"))) {
            context.syncIndex = session::SyncIndexNamed(parser.value(QStringLiteral("sync")));
            if (!context.syncIndex)
                return Refuse(name, QStringLiteral("--sync трябва да е net, ibutton, rfid или "
                                                   "auto, а е „%1“.")
                                        .arg(parser.value(QStringLiteral("sync"))));
        }
        context.traceFile = parser.value(QStringLiteral("trace"));
    }
    context.settingsFile = parser.value(QStringLiteral("settings"));
    QString folderError;
    // Has to come before the command runs, because commands ask settings::ProgramFile for their
    // default files.
    settings::PrepareDataFolder(parser.value(QStringLiteral("data-dir")), &folderError);
    InstallInterruptHandler();
    return command->run(context);
}

} // namespace zrt::cli
