/*
 * Declares the simulator's command-line options and turns the parsed values into a
 * SimulatorOptions. Small readers each check one kind of value and report failure through a
 * message naming the option. OptionsFromCommandLine runs them in sequence and gives up at the
 * first bad value, so a caller gets either complete options or one message. Key memory, key table,
 * event memory and configuration options are declared and read by their own modules, called from
 * here in an order that matters.
 */
#include "SimulatorCommandLine.h"

#include "ConfigurationOptions.h"
#include "EventMemoryOptions.h"
#include "KeyMemoryOptions.h"
#include "KeyTableOptions.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <random>

namespace zrt::sim {

namespace {

// The anchored pattern admits exactly four hex digits on either side, so both numbers fit 16 bits
// and the conversions need no check of their own. A100-0100 gives model 0xA100 and version 0x0100.
bool ReadModel(const QString& text, Identification& id, QString* error) {
    static const QRegularExpression pattern("^([0-9A-Fa-f]{4})-([0-9A-Fa-f]{4})$");
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        *error = "--model: expected four hex digits, '-', four hex digits (A100-0100), got '" +
                 text + "'";
        return false;
    }
    id.model = static_cast<std::uint16_t>(match.captured(1).toUInt(nullptr, 16));
    id.version = static_cast<std::uint16_t>(match.captured(2).toUInt(nullptr, 16));
    return true;
}

bool ReadDate(const QString& text, Identification& id, QString* error) {
    const QDate date = QDate::fromString(text, Qt::ISODate);
    // A day that does not exist, such as 2007-02-30, parses to an invalid date and is refused
    // here. The accepted years span 256 values, so the offset from 2000 runs from 0 to 255.
    if (!date.isValid() || date.year() < 2000 || date.year() > 2255) {
        *error = "--date: expected a date YYYY-MM-DD between 2000 and 2255, got '" + text + "'";
        return false;
    }
    id.year = date.year();
    id.month = date.month();
    id.day = date.day();
    return true;
}

// Both limits are included. The value is written even when the check fails, so callers may use it
// only after true.
bool ReadInteger(const QString& option, const QString& text, long long lowest, long long highest,
                 long long* value, QString* error) {
    bool ok = false;
    *value = text.toLongLong(&ok);
    // Text that is no number converts to 0, which can lie inside the range (as for --qc), so the
    // range test alone would let it through.
    if (!ok || *value < lowest || *value > highest) {
        *error = QString("--%1: expected a whole number from %2 to %3, got '%4'")
                     .arg(option)
                     .arg(lowest)
                     .arg(highest)
                     .arg(text);
        return false;
    }
    return true;
}

// Splitting gives one part for KIND and two for KIND@N. "KIND@" also gives two, the second empty,
// and fails as a number; a second '@' is refused by the count of parts. The rule is added only
// once it has been read completely.
bool ReadFault(const QString& text, std::vector<FaultRule>& rules, QString* error) {
    const QStringList parts = text.split('@');
    const std::optional<FaultKind> kind = FaultKindFromName(parts.front().toStdString());
    if (!kind || parts.size() > 2) {
        *error = "--fault: expected KIND or KIND@N with KIND one of " +
                 QString::fromStdString(FaultKindNames()) + ", got '" + text + "'";
        return false;
    }
    // Without a number the exchange stays empty, which makes the rule apply to exchanges in
    // general.
    FaultRule rule{*kind, std::nullopt};
    if (parts.size() == 2) {
        long long exchange = 0;
        if (!ReadInteger("fault", parts[1], 1, 1'000'000'000, &exchange, error))
            return false;
        // The upper limit of 1,000,000,000 fits a 32-bit int, so the cast loses nothing.
        rule.exchange = static_cast<int>(exchange);
    }
    rules.push_back(rule);
    return true;
}

// Names must match exactly, including case; on failure the sync type is left unchanged.
bool ReadSync(const QString& text, SyncType& sync, QString* error) {
    if (text == "net")
        sync = SyncType::Net;
    else if (text == "ibutton")
        sync = SyncType::IButton;
    else if (text == "rfid")
        sync = SyncType::Rfid;
    else {
        *error = "--sync: expected net, ibutton or rfid, got '" + text + "'";
        return false;
    }
    return true;
}

} // namespace

// Serves both the help text and the fallback for --link, so the two cannot disagree.
QString DefaultLinkPath() {
    return QDir::temp().filePath("zrt-sim-tty");
}

// Options given a fourth element here return it from value() when not set. Those without one, such
// as link and seed, are tested with isSet when read. Entries with no value name are plain
// switches.
void AddSimulatorOptions(QCommandLineParser& parser) {
    parser.addOptions({
        {"link",
         "Make PATH a symbolic link to the simulated port (default " + DefaultLinkPath() + ").",
         "PATH"},
        {"sync",
         "Line between frames: net (silent), ibutton (F0 bytes), rfid (poll frames every "
         "50 ms). Default net.",
         "TYPE", "net"},
        {"model", "Model and version answered to command 20. Default A100-0100.", "XXXX-YYYY",
         "A100-0100"},
        {"date", "Production date answered to command 21. Default 2007-03-28.", "YYYY-MM-DD",
         "2007-03-28"},
        {"qc", "Quality-control mark answered to command 21 (0-255). Default 1.", "N", "1"},
        {"no-pacing", "Send echo and replies at once instead of at 9600 baud."},
        {"turnaround", "Controller's think time between the echo and the reply. Default 2.", "MS",
         "2"},
        {"fault",
         "Spoil exchange N (counted from 1), or every exchange without @N. KIND: " +
             QString::fromStdString(FaultKindNames()) + ". Repeatable.",
         "KIND[@N]"},
        {"fault-rate",
         "Spoil each exchange with probability P (0-1) with a --fault kind "
         "given without @N, or any kind.",
         "P"},
        {"silent-after-writes",
         "Answer K writes (F2, F9, and the key commands 52, 63, 64, 66, 68, 69), then nothing at "
         "all: no echo, no reply, no idle traffic, "
         "and nothing sent from then on reaches the controller, as a cable pulled in the middle "
         "of a write.",
         "K"},
        {"seed", "Seed of the random faults and noise. Default: a fresh one, shown by --log.", "N"},
        {"log", "Print every frame in and out as hex on standard error."},
    });
    AddKeyMemoryOptions(parser);
    AddConfigurationOptions(parser);
    AddKeyTableOptions(parser);
    AddEventMemoryOptions(parser);
}

// The parser must already have parsed the arguments.
std::optional<SimulatorOptions> OptionsFromCommandLine(const QCommandLineParser& parser,
                                                       QString* error) {
    SimulatorOptions options;
    options.linkPath =
        (parser.isSet("link") ? parser.value("link") : DefaultLinkPath()).toStdString();
    // Reached when --link is given with an empty value, since the default applies only if the
    // option is absent.
    if (options.linkPath.empty()) {
        *error = "--link: the path is empty";
        return std::nullopt;
    }
    Identification& id = options.state.identification;
    long long number = 0;
    // The chain stops at the first failure, so the message belongs to that option. The shared
    // number must be copied out before the next ReadInteger overwrites it.
    if (!ReadSync(parser.value("sync"), options.sync, error) ||
        !ReadModel(parser.value("model"), id, error) ||
        !ReadDate(parser.value("date"), id, error) ||
        !ReadInteger("qc", parser.value("qc"), 0, 255, &number, error))
        return std::nullopt;
    id.qualityMark = static_cast<int>(number);
    if (!ReadInteger("turnaround", parser.value("turnaround"), 0, 60'000, &number, error))
        return std::nullopt;
    options.turnaround = std::chrono::milliseconds(number);
    options.pacing = !parser.isSet("no-pacing");
    for (const QString& fault : parser.values("fault"))
        if (!ReadFault(fault, options.faults, error))
            return std::nullopt;
    if (parser.isSet("fault-rate")) {
        bool ok = false;
        const double rate = parser.value("fault-rate").toDouble(&ok);
        if (!ok || rate < 0.0 || rate > 1.0) {
            *error = "--fault-rate: expected a number from 0 to 1, got '" +
                     parser.value("fault-rate") + "'";
            return std::nullopt;
        }
        options.faultRate = rate;
    }
    // Left empty when not given, and the line then does not go dead. The minimum is 1 because a
    // limit of 0 would be reached before the first write.
    if (parser.isSet("silent-after-writes")) {
        if (!ReadInteger("silent-after-writes", parser.value("silent-after-writes"), 1,
                         1'000'000'000, &number, error))
            return std::nullopt;
        options.silentAfterWrites = static_cast<int>(number);
    }
    if (parser.isSet("seed")) {
        bool ok = false;
        options.seed = parser.value("seed").toULongLong(&ok);
        if (!ok) {
            *error = "--seed: expected a whole number, got '" + parser.value("seed") + "'";
            return std::nullopt;
        }
    } else {
        // The chosen seed is kept in the options, so the one logged at opening can be passed back
        // with --seed to repeat the random choices.
        options.seed = std::random_device{}();
    }
    // Key memory comes first because the key table options work on the memory it fills. The seed
    // must be settled by now, as the event memory options take it.
    if (!ReadKeyMemoryOptions(parser, options.state.keys, error) ||
        !ReadKeyTableOptions(parser, options.state, error) ||
        !ReadEventMemoryOptions(parser, options.seed, options.state.events, error))
        return std::nullopt;
    // Fills two things at once: the configuration and the path of the register dump.
    if (!ReadConfigurationOptions(parser, options.state.configuration, options.registerDumpPath,
                                  error))
        return std::nullopt;
    options.log = parser.isSet("log");
    return options;
}

} // namespace zrt::sim
