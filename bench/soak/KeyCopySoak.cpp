// keycopy's upload of its whole 999-position buffer, filled at random, through its window to
// zrt-sim spoiling a share of the exchanges; one run per seed, the interface types in turn
// (Kelvo on an iButton line, Rasmi on an RFID line, Tendu with 16-byte keys and their statuses).
// The simulator starts with 999 keys of its own. Checked after each run against its key dump:
// a run without an error box wrote every key as the buffer holds it; a run that showed one of
// the program's error messages wrote every key before the one it stopped at, left every key
// after it as it was, and wrote at most the leading words (and the status) of that key; the
// internal memory changed only where the written statuses go.
#include "KeyMemory.h"
#include "SimProcess.h"
#include "SimulatedController.h"
#include "SoakParts.h"
#include "keycopy/KeyCopyMessages.h"
#include "keycopy/KeyCopyTexts.h"
#include "keycopy/MainFormF.h"
#include "platform/PosixSerialPort.h"
#include "protocol/FrameCodec.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstdio>
#include <random>

namespace zrt::soak {

namespace {

using namespace std::chrono_literals;

constexpr int Keys = keycopy::MemoryBuffer::Positions;
// zrt-sim's capacity code unless told otherwise: 999 keys.
constexpr std::uint8_t CapacityCode = 6;
// A whole Tendu upload at 9600 baud takes some four minutes.
constexpr auto RunBound = 1800s;

struct InterfaceRun {
    const char* radio;
    const char* name;
    const char* sync;
    int keyLength;
};

const std::array<InterfaceRun, 3> Interfaces{{
    {"RadioButton1", "Kelvo", "ibutton", 8},
    {"RadioButton2", "Rasmi", "rfid", 8},
    {"RadioButton3", "Tendu", "ibutton", 16},
}};

class ErrorRecorder final : public keycopy::MessageResponder {
public:
    void ShowError(QWidget*, const QString& text) override { errors << text; }
    void ShowInformation(QWidget*, const QString&) override {}
    bool Confirm(QWidget*, const QString&) override { return true; }
    QString AskSaveFileName(QWidget*, const QString&) override { return {}; }
    QString AskOpenFileName(QWidget*, const QString&) override { return {}; }

    QStringList errors;
};

bool IsProgramError(const QString& text) {
    namespace texts = keycopy::texts;
    return text == texts::OperationProblem || text == texts::NoEcho ||
           text == texts::WrongAddress || text == texts::NoLink || text == texts::SystemStart ||
           text == texts::SystemCount;
}

void FillAtRandom(keycopy::MemoryBuffer& buffer, int keyLength, std::mt19937_64& random) {
    constexpr std::array<std::uint8_t, 4> Statuses{0xA0, 0x80, 0xC0, 0xE0};
    for (int position = 1; position <= Keys; ++position) {
        keycopy::KeyRecord& record = buffer.at(position);
        record = {};
        // One position in ten stays free.
        if (std::uniform_int_distribution<int>(0, 9)(random) == 0)
            continue;
        for (int i = 0; i < keyLength; ++i)
            record.key[std::size_t(i)] =
                std::uint8_t(std::uniform_int_distribution<int>(0, 255)(random));
        record.status = Statuses[std::uniform_int_distribution<std::size_t>(0, 3)(random)];
    }
}

struct UploadResult {
    QStringList errors;
    QString workKey;
    double seconds = 0;
    bool portOpened = false;
};

UploadResult Upload(const InterfaceRun& type, const QString& port, std::mt19937_64& random,
                    keycopy::MemoryBuffer& uploaded, Watchdog& watchdog, qint64 simulatorPid) {
    UploadResult result;
    ErrorRecorder responder;
    keycopy::messages::SetResponder(&responder);
    {
        keycopy::TMainFormF window(std::make_unique<platform::PosixSerialPort>(), {});
        FillAtRandom(window.Buffer(), type.keyLength, random);
        uploaded = window.Buffer();
        window.findChild<QRadioButton*>(QString::fromLatin1(type.radio))->setChecked(true);
        window.findChild<QLineEdit*>(QStringLiteral("dStrZRTKey"))->setText(QStringLiteral("1"));
        window.findChild<QLineEdit*>(QStringLiteral("dStrMemKey"))->setText(QStringLiteral("1"));
        window.findChild<QLineEdit*>(QStringLiteral("dZRTKey"))->setText(QString::number(Keys));
        result.portOpened = window.ChoosePort(port);
        if (result.portOpened) {
            watchdog.Arm(QStringLiteral("a keycopy upload"), RunBound, simulatorPid);
            const auto start = Clock::now();
            window.findChild<QPushButton*>(QStringLiteral("BtnUpLoad"))->click();
            result.seconds = Seconds(Clock::now() - start);
            watchdog.Disarm();
            result.workKey = window.findChild<QLabel*>(QStringLiteral("LWorkKey"))->text();
        }
    }
    keycopy::messages::SetResponder(nullptr);
    result.errors = responder.errors;
    return result;
}

// Key k as the upload should have left it: the buffer's before `stoppedAt`, the simulator's own
// after it, and at `stoppedAt` the buffer's leading words and the simulator's others.
bool KeyAsExpected(const std::vector<std::uint8_t>& got, const std::uint8_t* uploaded,
                   const std::uint8_t* before, int keyNumber, int stoppedAt, int keyLength) {
    const auto written = [&](int bytes) {
        for (int i = 0; i < keyLength; ++i) {
            if (got[std::size_t(i)] != (i < bytes ? uploaded[i] : before[i]))
                return false;
        }
        return true;
    };
    if (std::ssize(got) != keyLength)
        return false;
    if (keyNumber != stoppedAt)
        return written(keyNumber < stoppedAt ? keyLength : 0);
    for (int bytes = 0; bytes <= keyLength; bytes += 2) {
        if (written(bytes))
            return true;
    }
    return false;
}

// Checks the simulator's memory after a run that wrote the keys before `stoppedAt` (Keys + 1
// for a complete run); returns the keys found wrong.
int CheckMemory(const keycopy::testing::KeyDump& dump, const keycopy::MemoryBuffer& uploaded,
                const InterfaceRun& type, int stoppedAt, Violations& violations) {
    const sim::KeyMemory before =
        sim::MakeKeyMemory(type.keyLength, Keys, sim::KeyForm::AfterV06, CapacityCode);
    int wrong = 0;
    for (int k = 1; k <= Keys; ++k) {
        if (!KeyAsExpected(dump.Key(k), uploaded.at(k).key.data(), before.Key(k), k, stoppedAt,
                           type.keyLength)) {
            ++wrong;
            violations.Add(QString("%1: key %2 holds %3 after an upload that stopped at key %4")
                               .arg(type.name)
                               .arg(k)
                               .arg(QString::fromStdString(protocol::BytesToHex(dump.Key(k))))
                               .arg(stoppedAt));
        }
    }
    std::array<std::uint8_t, 256> expected = before.internal;
    std::optional<std::size_t> eitherWay;
    if (type.keyLength == 16) {
        const auto status = [&](int k) {
            const std::uint8_t held = uploaded.at(k).status;
            return held == 0 ? sim::KeyMemory::FreeStatus : held;
        };
        for (int k = 1; k < std::min(stoppedAt, Keys + 1); ++k)
            expected[std::size_t(k - 1) % expected.size()] = status(k);
        if (stoppedAt <= Keys)
            eitherWay = std::size_t(stoppedAt - 1) % expected.size();
        if (eitherWay && dump.internal[*eitherWay] == status(stoppedAt))
            expected[*eitherWay] = status(stoppedAt);
    }
    for (std::size_t a = 0; a < expected.size(); ++a) {
        if (dump.internal[a] != expected[a])
            violations.Add(QString("%1: internal memory byte %2 holds %3, not %4")
                               .arg(type.name)
                               .arg(a)
                               .arg(dump.internal[a])
                               .arg(expected[a]));
    }
    return wrong;
}

} // namespace

bool RunKeyCopySoak(const SoakOptions& options, Watchdog& watchdog) {
    std::printf("keycopy: %d uploads of the %d-position buffer, filled at random, through "
                "keycopy's window; zrt-sim --fault-rate %g --keys %d --dump-keys (paced at 9600 "
                "baud)\n",
                options.runs, Keys, options.faultRate, Keys);
    std::fflush(stdout);
    Violations violations;
    for (int run = 0; run < options.runs; ++run) {
        const InterfaceRun& type = Interfaces[std::size_t(run) % Interfaces.size()];
        const std::uint64_t seed = options.seed + 2 + std::uint64_t(run);
        QTemporaryDir folder;
        const QString dumpPath = folder.filePath(QStringLiteral("keys.txt"));
        const QString logPath = folder.filePath(QStringLiteral("zrt-sim.log"));
        testsim::SimProcess simulator(
            FaultyArguments(options, seed) +
                QStringList{"--sync", type.sync, "--key-length", QString::number(type.keyLength),
                            "--keys", QString::number(Keys), "--dump-keys", dumpPath},
            logPath);
        if (!simulator.IsReady()) {
            violations.Add(QStringLiteral("zrt-sim: ") + simulator.ErrorText());
            continue;
        }
        std::mt19937_64 random(seed);
        keycopy::MemoryBuffer uploaded;
        const UploadResult result =
            Upload(type, simulator.LinkPath(), random, uploaded, watchdog, simulator.ProcessId());
        simulator.Stop();
        const std::optional<keycopy::testing::KeyDump> dump =
            keycopy::testing::ReadKeyDump(dumpPath);
        const std::optional<SimLog> log = ReadSimLog(logPath);
        if (!result.portOpened || !dump) {
            violations.Add(QString("run %1: %2")
                               .arg(run + 1)
                               .arg(result.portOpened
                                        ? "the simulator's key dump cannot be read"
                                        : "keycopy could not open the simulator's port"));
            continue;
        }

        const bool complete = result.errors.isEmpty();
        const QString& prefix = keycopy::texts::WorkKeyPrefix;
        // The label names the key in work until the last one is done; empty before the first.
        const int shownKey =
            result.workKey.startsWith(prefix) ? result.workKey.mid(prefix.size()).toInt() : 0;
        const int stoppedAt = complete ? Keys + 1 : std::max(shownKey, 1);
        if (complete && !result.workKey.isEmpty())
            violations.Add(QString("run %1: no error shown, yet the upload stopped at \"%2\"")
                               .arg(run + 1)
                               .arg(result.workKey));
        if (result.errors.size() > 1 || (!complete && !IsProgramError(result.errors.front())))
            violations.Add(QString("run %1: the error boxes \"%2\"")
                               .arg(run + 1)
                               .arg(result.errors.join(QStringLiteral("\", \""))));
        const int wrong = CheckMemory(*dump, uploaded, type, stoppedAt, violations);

        std::printf("  run %d: %s on an %s line, seed %llu: %d keys, ", run + 1, type.name,
                    type.sync, static_cast<unsigned long long>(seed), Keys);
        if (complete)
            std::printf("complete, %s", wrong == 0 ? "every key as in the buffer" : "WRONG KEYS");
        else if (shownKey == 0)
            std::printf("stopped before the first key with \"%s\", no key touched",
                        qPrintable(result.errors.front()));
        else
            std::printf("stopped at key %d with \"%s\", %d keys before it as in the buffer, "
                        "those after it untouched",
                        shownKey, qPrintable(result.errors.front()), shownKey - 1);
        std::printf("; %d keys wrong; %.1f s; faults the simulator reported: %zu (%s)\n", wrong,
                    result.seconds, log ? log->faults.size() : 0,
                    log ? qPrintable(log->FaultsByKind()) : "its log cannot be read");
        std::fflush(stdout);
    }
    std::printf("  violations: %d\n", violations.Count());
    std::fflush(stdout);
    return violations.Count() == 0;
}

} // namespace zrt::soak
