// fault_soak: the programs against a simulator that spoils a share of its exchanges with every
// kind of fault, checking that each failure is honest and that the programs carry on.
//   fault_soak [--seed N] [--fault-rate P] [--exchanges N] [--rounds N] [--runs N]
//              [exchanges|chains|keycopy]...   (all three without a part named)
// Exits 1 when a part found a violation, 3 when a step hangs.
#include "SoakParts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <random>

namespace {

// Stores the value even when it fails: toInt gives 0 for text such as "abc" or "1.5", and "0" or
// "-3" is stored as it stands before the range test rejects it. The caller must therefore use
// `*value` only after true.
bool ReadPositive(const QCommandLineParser& parser, const QString& name, int* value) {
    bool ok = false;
    *value = parser.value(name).toInt(&ok);
    if (!ok || *value < 1) {
        std::fprintf(stderr, "fault_soak: --%s: expected a whole number above 0, got '%s'\n",
                     qPrintable(name), qPrintable(parser.value(name)));
        return false;
    }
    return true;
}

} // namespace

// Besides 0 and 1 it returns 2 for a bad option value or an unknown part.
int main(int argc, char** argv) {
    // keycopy's window runs without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor picks the platform plugin, so QT_QPA_PLATFORM has to be set before it; a
    // value from the environment wins.
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Runs the programs against a faulty zrt-sim and checks that every failure is honest.");
    parser.addHelpOption();
    parser.addOptions({
        {"seed", "Seed of the simulators' faults and of the values sent. Default: a fresh one.",
         "N"},
        {"fault-rate", "Share of the exchanges the simulator spoils (default 0.02).", "P", "0.02"},
        {"exchanges", "Exchanges of the exchanges part (default 10000).", "N", "10000"},
        {"rounds", "Write and read rounds of each chain in the chains part (default 200).", "N",
         "200"},
        {"runs", "Uploads of the keycopy part, each with a seed of its own (default 3).", "N", "3"},
    });
    parser.addPositionalArgument("part", "exchanges, chains or keycopy; all three by default.");
    // For --help or an unknown option this call ends the program itself.
    parser.process(app);

    zrt::soak::SoakOptions options;
    bool ok = false;
    options.seed =
        parser.isSet("seed") ? parser.value("seed").toULongLong(&ok) : std::random_device{}();
    // `ok` is still false when no seed was given, so it counts only together with isSet.
    if (parser.isSet("seed") && !ok) {
        std::fprintf(stderr, "fault_soak: --seed: expected a whole number\n");
        return 2;
    }
    options.faultRate = parser.value("fault-rate").toDouble(&ok);
    if (!ok || options.faultRate < 0.0 || options.faultRate > 1.0) {
        std::fprintf(stderr, "fault_soak: --fault-rate: expected a number from 0 to 1\n");
        return 2;
    }
    // The first bad option ends the chain, so only that one is reported.
    if (!ReadPositive(parser, "exchanges", &options.exchanges) ||
        !ReadPositive(parser, "rounds", &options.rounds) ||
        !ReadPositive(parser, "runs", &options.runs))
        return 2;

    QStringList parts = parser.positionalArguments();
    if (parts.isEmpty())
        parts = {"exchanges", "chains", "keycopy"};
    // Printed before any part runs, so a run with a fresh seed can be repeated even if it ends in
    // a hang.
    std::printf("fault_soak --seed %llu --fault-rate %g\n",
                static_cast<unsigned long long>(options.seed), options.faultRate);
    // One watchdog serves the parts in turn; its thread runs until main returns.
    zrt::soak::Watchdog watchdog;
    bool clean = true;
    for (const QString& part : parts) {
        // The call stands before `&& clean`: the other way round, a violation in one part would
        // keep the later ones from running.
        if (part == "exchanges")
            clean = zrt::soak::RunExchangeSoak(options, watchdog) && clean;
        else if (part == "chains")
            clean = zrt::soak::RunChainSoak(options, watchdog) && clean;
        else if (part == "keycopy")
            clean = zrt::soak::RunKeyCopySoak(options, watchdog) && clean;
        else {
            // Names are checked only when their turn comes: `chains foo` runs chains first, then
            // ends here with 2 and no verdict.
            std::fprintf(stderr, "fault_soak: unknown part '%s' (exchanges, chains, keycopy)\n",
                         qPrintable(part));
            return 2;
        }
    }
    std::printf("%s\n", clean ? "no violations" : "VIOLATIONS FOUND");
    return clean ? 0 : 1;
}
