// The command line's values and the messages for wrong ones.
#include "SimulatorCommandLine.h"

#include <gtest/gtest.h>

namespace zrt::sim {
namespace {

// The outcome of one parse: the options, or no options and an error text.
struct Parsed {
    std::optional<SimulatorOptions> options;
    QString error;
};

// Runs both stages: the parser's own check of the arguments, then the conversion of their values.
// Either can fail, and both report through `error`.
Parsed Parse(const QStringList& arguments) {
    QCommandLineParser parser;
    AddSimulatorOptions(parser);
    Parsed parsed;
    // The parser takes the first entry for the program's name, so one is put in front. parse() is
    // used because process() would end the test program on an error.
    if (!parser.parse(QStringList{"zrt-sim"} + arguments)) {
        parsed.error = parser.errorText();
        return parsed;
    }
    parsed.options = OptionsFromCommandLine(parser, &parsed.error);
    return parsed;
}

TEST(SimulatorCommandLine, DefaultsServeTheDefaultModelPacedOnASilentLine) {
    const Parsed parsed = Parse({});
    ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
    const SimulatorOptions& options = *parsed.options;
    EXPECT_EQ(options.linkPath, DefaultLinkPath().toStdString());
    EXPECT_EQ(options.sync, SyncType::Net);
    EXPECT_TRUE(options.pacing);
    EXPECT_EQ(options.turnaround, std::chrono::milliseconds(2));
    EXPECT_EQ(options.state.identification.model, 0xA100);
    EXPECT_EQ(options.state.identification.version, 0x0100);
    EXPECT_TRUE(options.faults.empty());
    // Unset is not the same as 0.0: without a rate a fault rule applies outright, while a rate of
    // 0.0 suppresses it.
    EXPECT_FALSE(options.faultRate);
}

TEST(SimulatorCommandLine, ReadsEveryOption) {
    const Parsed parsed = Parse({"--link",
                                 "/tmp/x",
                                 "--sync",
                                 "rfid",
                                 "--model",
                                 "b123-00af",
                                 "--date",
                                 "2019-02-03",
                                 "--qc",
                                 "255",
                                 "--no-pacing",
                                 "--turnaround",
                                 "15",
                                 "--fault",
                                 "noise@3",
                                 "--fault",
                                 "silence",
                                 "--fault-rate",
                                 "0.25",
                                 "--seed",
                                 "9",
                                 "--log",
                                 "--silent-after-writes",
                                 "3"});
    ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
    const SimulatorOptions& options = *parsed.options;
    const Identification& id = options.state.identification;
    EXPECT_EQ(options.linkPath, "/tmp/x");
    EXPECT_EQ(options.sync, SyncType::Rfid);
    // The two halves of --model are hexadecimal in either case: b123-00af gives model 0xB123 and
    // version 0x00AF.
    EXPECT_EQ(id.model, 0xB123);
    EXPECT_EQ(id.version, 0x00AF);
    // 255 is the highest quality mark accepted; 256 is among the refused values further down.
    EXPECT_EQ((std::array{id.year, id.month, id.day, id.qualityMark}),
              (std::array{2019, 2, 3, 255}));
    EXPECT_FALSE(options.pacing);
    EXPECT_EQ(options.turnaround, std::chrono::milliseconds(15));
    ASSERT_EQ(options.faults.size(), 2u);
    EXPECT_EQ(options.faults[0].kind, FaultKind::Noise);
    // The number after the @ is the exchange, so noise@3 spoils the third one only.
    EXPECT_EQ(options.faults[0].exchange, 3);
    EXPECT_EQ(options.faults[1].kind, FaultKind::Silence);
    // Given without an @, the rule has no exchange number and is not tied to a single exchange.
    EXPECT_FALSE(options.faults[1].exchange);
    EXPECT_EQ(options.faultRate, 0.25);
    EXPECT_EQ(options.silentAfterWrites, 3);
    EXPECT_EQ(options.seed, 9u);
    EXPECT_TRUE(options.log);
}

TEST(SimulatorCommandLine, ConfigurationDefaultsAndOptions) {
    const Parsed defaults = Parse({});
    ASSERT_TRUE(defaults.options) << defaults.error.toStdString();
    const Configuration& fresh = defaults.options->state.configuration;
    EXPECT_EQ(fresh.registers, ConfigurationRegisters{});
    EXPECT_EQ(fresh.problems, Configuration::DefaultProblems);
    EXPECT_EQ(fresh.maximumCycles, Configuration::DefaultMaximumCycles);
    // The clock is read some time after it was set, so the two times are compared with a tolerance
    // and not for equality.
    EXPECT_LE(abs(fresh.clock.Now() - ComputerLocalTime()), std::chrono::seconds(5))
        << "the clock starts at the computer's local time";
    EXPECT_TRUE(defaults.options->registerDumpPath.empty());

    // Register 02 is given twice to show which value counts, and 3f=aB mixes upper and lower case.
    const Parsed parsed = Parse({"--register", "02=05", "--register", "3f=aB", "--register",
                                 "02=07", "--clock", "2099-12-31T23:59:50", "--problems", "0105",
                                 "--max-cycles", "00ff", "--dump-registers", "/tmp/registers.txt"});
    ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
    const Configuration& configuration = parsed.options->state.configuration;
    EXPECT_EQ(configuration.registers.Read(0x02), 0x07) << "the last one holds";
    EXPECT_EQ(configuration.registers.Read(0x3F), 0xAB);
    // A register that no option names keeps its default.
    EXPECT_EQ(configuration.registers.Read(0x03), Configuration{}.registers.Read(0x03));
    // The clock may run on between parsing and this check, so the seconds are left out: the first
    // 16 characters end at the minute. Starting at second 50 leaves ten seconds before the minute,
    // and with it the year, would change.
    EXPECT_EQ(ClockTimeText(configuration.clock.Now()).substr(0, 16), "2099-12-31T23:59");
    EXPECT_EQ(configuration.problems, 0x0105);
    EXPECT_EQ(configuration.maximumCycles, 0x00FF);
    EXPECT_EQ(parsed.options->registerDumpPath, "/tmp/registers.txt");
}

TEST(SimulatorCommandLine, WrongValuesAreRefusedNamingTheOption) {
    // Many of these lie just past a limit or have one digit too few or too many. Registers 00 and
    // 40 enclose the usable numbers, of which 3F is accepted above; noise@0 fails because
    // exchanges count from 1. 2024-02-30 does not exist even in a leap year, and hour 24 is not
    // taken for midnight. The option must come first in each entry, because the check below reads
    // its name from there.
    const std::vector<QStringList> wrong{
        {"--sync", "usb"},
        {"--model", "A1000100"},
        {"--model", "G100-0100"},
        {"--date", "1999-12-31"},
        {"--date", "2007-02-30"},
        {"--qc", "256"},
        {"--qc", "-1"},
        {"--turnaround", "x"},
        {"--fault", "loud"},
        {"--fault", "noise@0"},
        {"--fault", "noise@2@3"},
        {"--fault-rate", "1.5"},
        {"--seed", "abc"},
        {"--silent-after-writes", "0"},
        {"--link", ""},
        {"--register", "00=01"},
        {"--register", "40=01"},
        {"--register", "2=05"},
        {"--register", "02=105"},
        {"--register", "02"},
        {"--register", "0x02=05"},
        {"--clock", "1999-12-31T23:59:59"},
        {"--clock", "2256-01-01T00:00:00"},
        {"--clock", "2024-02-30T10:00:00"},
        {"--clock", "2024-01-01T24:00:00"},
        {"--clock", "2024-01-01 10:00:00"},
        {"--clock", "2024-01-01T10:00"},
        {"--problems", "105"},
        {"--problems", "G105"},
        {"--max-cycles", "10000"},
        {"--dump-registers", ""},
    };
    for (const QStringList& arguments : wrong) {
        const Parsed parsed = Parse(arguments);
        EXPECT_FALSE(parsed.options) << arguments.join(' ').toStdString();
        // The message has to begin with the option's name, so that a user who gave several options
        // can tell which one is wrong.
        EXPECT_TRUE(parsed.error.startsWith(arguments.front())) << parsed.error.toStdString();
    }
}

} // namespace
} // namespace zrt::sim
