/*
 * Declares the configuration options on a Qt parser and, once that parser has processed the
 * command line, turns their texts into a Configuration and a dump path. Each helper checks one
 * text, changes the configuration when the text is good, and otherwise fills the error message and
 * returns false. Reading stops at the first bad value, and whatever was applied before it stays
 * applied.
 */
#include "ConfigurationOptions.h"

#include <QRegularExpression>

namespace zrt::sim {

namespace {

// Text that does not match leaves the number at 0, which lies below First, so one range check
// refuses both bad syntax and a register outside the range: 40=01 fits the pattern but 0x40 is
// above 0x3F.
bool ReadRegister(const QString& text, Configuration& configuration, QString* error) {
    static const QRegularExpression pattern("^([0-9A-Fa-f]{2})=([0-9A-Fa-f]{2})$");
    const QRegularExpressionMatch match = pattern.match(text);
    const int number = match.hasMatch() ? match.captured(1).toInt(nullptr, 16) : 0;
    if (number < ConfigurationRegisters::First || number > ConfigurationRegisters::Last) {
        *error = "--register: expected RR=VV, two hex digits each, with RR from 01 to 3F, got '" +
                 text + "'";
        return false;
    }
    // This stores the byte directly instead of going through WriteRegister, so 04=81 puts 0x81 in
    // the register without carrying out the service request.
    configuration.registers.Write(number,
                                  static_cast<std::uint8_t>(match.captured(2).toUInt(nullptr, 16)));
    return true;
}

// The word is assigned only after the whole text has matched, so a bad value leaves it as it was.
bool ReadWord(const QCommandLineParser& parser, const QString& option, std::uint16_t& word,
              QString* error) {
    static const QRegularExpression pattern("^[0-9A-Fa-f]{4}$");
    const QString text = parser.value(option);
    if (!pattern.match(text).hasMatch()) {
        *error = "--" + option + ": expected four hex digits, got '" + text + "'";
        return false;
    }
    word = static_cast<std::uint16_t>(text.toUInt(nullptr, 16));
    return true;
}

bool ReadClock(const QString& text, Configuration& configuration, QString* error) {
    const std::optional<ClockTime> time = ParseClockTime(text.toStdString());
    // The clock record carries the year minus 2000 in one byte, hence the upper limit of 2000 +
    // 255.
    const int year = text.left(4).toInt();
    if (!time || year < 2000 || year > 2255) {
        *error = "--clock: expected YYYY-MM-DDTHH:MM:SS between 2000 and 2255, got '" + text + "'";
        return false;
    }
    configuration.clock.Set(*time);
    return true;
}

// The clock this many seconds from the computer's (negative: behind), for a visit's findings.
bool ReadClockOffset(const QString& text, Configuration& configuration, QString* error) {
    // The flag turns false for text that is no number and for one too large for long long.
    bool ok = false;
    const long long offset = text.toLongLong(&ok);
    // Ten years of 365 days, 315360000 seconds either way.
    constexpr long long MostOffset = 10LL * 365 * 86400;
    if (!ok || offset < -MostOffset || offset > MostOffset) {
        *error = "--clock-offset: expected whole seconds from -" + QString::number(MostOffset) +
                 " to " + QString::number(MostOffset) + ", got '" + text + "'";
        return false;
    }
    configuration.clock.Set(ComputerLocalTime() + std::chrono::seconds(offset));
    return true;
}

} // namespace

void AddConfigurationOptions(QCommandLineParser& parser) {
    parser.addOptions({
        {"register",
         "Configuration register RR (01-3F) holds VV at start, both hex. Repeatable. "
         "Defaults in the README.",
         "RR=VV"},
        {"clock",
         "The controller's clock at start; it runs on from there. Default: this "
         "computer's local time.",
         "YYYY-MM-DDTHH:MM:SS"},
        {"clock-offset",
         "The controller's clock at start is this computer's local time plus S seconds "
         "(negative: behind); instead of --clock.",
         "S"},
        {"problems",
         "Problem and reminder word answered to command 22 (condition n is bit n-1), hex. "
         "Default 0011.",
         "HHHH", "0011"},
        {"max-cycles",
         "Maximum cycle count answered to command 23, in units of 256 cycles, hex. "
         "Default 03E8.",
         "HHHH", "03E8"},
        {"dump-registers",
         "Write the registers, the problem word, the maximum cycle count and the clock as text "
         "to FILE at start, after every command that changes them, and on exit.",
         "FILE"},
    });
}

bool ReadConfigurationOptions(const QCommandLineParser& parser, Configuration& configuration,
                              std::string& dumpPath, QString* error) {
    // Assignments apply in the order given, so 07=06 followed by 07=0A leaves 0A.
    for (const QString& assignment : parser.values("register"))
        if (!ReadRegister(assignment, configuration, error))
            return false;
    // No isSet test is needed, because both options declare default texts that value() returns
    // when they are absent.
    if (!ReadWord(parser, "problems", configuration.problems, error) ||
        !ReadWord(parser, "max-cycles", configuration.maximumCycles, error))
        return false;
    // The offset is read after the clock and counts from the computer's time, so with both options
    // given it replaces the clock instead of shifting it.
    if (parser.isSet("clock") && !ReadClock(parser.value("clock"), configuration, error))
        return false;
    if (parser.isSet("clock-offset") &&
        !ReadClockOffset(parser.value("clock-offset"), configuration, error))
        return false;
    // Without the option the caller's dump path stays untouched.
    if (parser.isSet("dump-registers")) {
        dumpPath = parser.value("dump-registers").toStdString();
        if (dumpPath.empty()) {
            *error = "--dump-registers: the path is empty";
            return false;
        }
    }
    return true;
}

} // namespace zrt::sim
