// The sync-type detections and the poll-frame waits, over a scripted line for the table of cases
// and over the real port on a pty for what only real timing shows.
#include "link/core/SyncDetection.h"
#include "../platform/RawPty.h"
#include "link/core/SyncType.h"
#include "platform/PosixSerialPort.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace zrt::link;
using namespace zrt::platform;
using Clock = std::chrono::steady_clock;

namespace {

// Feeds chosen bytes to the two detections and the two poll-frame waits through the SerialLine
// interface. Two parameterised tables run over ScriptedLine, whose reads return at once, so their
// results hang on the order of bytes and empty reads and not on time. Each row gives a script,
// what the line does once it runs out, and the expected result. The fixture at the end uses the
// real port, where an empty read costs a timeout. Scripts hold ints, so the marker -1 cannot be
// mistaken for a byte.
constexpr int Empty = -1; // a read that returns nothing

// What reads give once the script is used up: nothing on a line that stays open, a full buffer
// every time, or nothing on a line that closes itself. Lost takes effect at the read after the
// last scripted entry, not together with it.
enum class AfterScript { Silent, Noise, Lost };

// Replays a script: each Empty is one read that returns nothing; bytes are handed out as asked,
// a read ending at the next Empty.
class ScriptedLine final : public SerialLine {
public:
    ScriptedLine(std::vector<int> script, AfterScript after = AfterScript::Silent)
        : script_(script.begin(), script.end()), after_(after) {}

    bool open(const std::string&, const LineSettings&) override { return open_ = true; }
    bool isOpen() const override { return open_; }
    void close() override { open_ = false; }
    // Timeouts are ignored because a scripted read never waits.
    void setTimeouts(const ReadTimeouts&) override {}

    std::size_t read(std::uint8_t* buffer, std::size_t n) override {
        // A closed line reads as 0 bytes, just like a silent one, so only isOpen tells the two
        // apart.
        if (!open_)
            return 0;
        if (script_.empty())
            return afterScript(buffer, n);
        if (script_.front() == Empty) {
            script_.pop_front();
            return 0;
        }
        std::size_t got = 0;
        // The loop stops in front of a marker and leaves it for the next read. With F0 F0 Empty F0
        // and requests for four bytes, the reads return 2, 0 and 1.
        while (got < n && !script_.empty() && script_.front() != Empty) {
            buffer[got++] = static_cast<std::uint8_t>(script_.front());
            script_.pop_front();
        }
        return got;
    }
    std::size_t write(const std::uint8_t*, std::size_t n) override { return n; }
    void discard() override {}
    SerialError lastError() const override { return SerialError::None; }
    std::string lastErrorText() const override { return {}; }

    // Counts the entries left, markers as well as bytes.
    std::size_t unread() const { return script_.size(); }

private:
    std::size_t afterScript(std::uint8_t* buffer, std::size_t n) {
        switch (after_) {
        case AfterScript::Noise:
            // 0x11 is neither F0 nor 55, the bytes the idle pattern and the poll frame begin with,
            // so noise never starts a match.
            std::fill(buffer, buffer + n, 0x11);
            return n;
        case AfterScript::Lost:
            open_ = false;
            return 0;
        case AfterScript::Silent:
            break;
        }
        return 0;
    }

    std::deque<int> script_;
    AfterScript after_;
    bool open_ = true;
};

// Selects DetectZRTType or RedetectZRTType. They differ in patience: at connect the fourth empty
// read already means Net, while the later detection still looks at the line after five.
enum class Detection { AtConnect, Later };

struct DetectionCase {
    const char* name;
    Detection detection;
    std::vector<int> script;
    AfterScript after;
    // The index in force before the detection, which is also the answer when nothing can be
    // decided.
    int previous;
    int expected;
};

// Where a change is expected, previous differs from expected, so a detection that merely returned
// its input would fail. FourEmptyReadsAtConnectAreNet leaves idle bytes after the fourth marker:
// the result must be 0 and not 1, because the decision falls before they are read.
const DetectionCase detectionCases[] = {
    {"SilentLineIsNetAfterIButton", Detection::AtConnect, {}, AfterScript::Silent, 1, 0},
    {"SilentLineIsNetAfterRfid", Detection::AtConnect, {}, AfterScript::Silent, 2, 0},
    {"SilentLineIsNetAfterAuto", Detection::AtConnect, {}, AfterScript::Silent, 3, 0},
    {"IdleBytesAreIButton",
     Detection::AtConnect,
     {0xF0, 0xF0, 0xF0, 0xF0},
     AfterScript::Silent,
     3,
     1},
    {"PollFrameIsRfid",
     Detection::AtConnect,
     {0x55, 0xA4, 0x1F, 0xA9, 0x00, 0x8D},
     AfterScript::Silent,
     3,
     2},
    {"NoPatternKeepsThePrevious",
     Detection::AtConnect,
     {0xF0, 0x55, 0xA4, 0x1F},
     AfterScript::Silent,
     2,
     2},
    {"OtherBytesBeforeTheMarkerAreSkipped",
     Detection::AtConnect,
     {0x11, 0x22, 0xF0, 0xF0, 0xF0, 0xF0},
     AfterScript::Silent,
     0,
     1},
    {"ThreeEmptyReadsStillCompare",
     Detection::AtConnect,
     {Empty, Empty, Empty, 0xF0, 0xF0, 0xF0, 0xF0},
     AfterScript::Silent,
     3,
     1},
    {"FourEmptyReadsAtConnectAreNet",
     Detection::AtConnect,
     {Empty, Empty, Empty, Empty, 0xF0, 0xF0, 0xF0, 0xF0},
     AfterScript::Silent,
     1,
     0},
    {"MissingBytesMatchNoPattern",
     Detection::AtConnect,
     {0xF0, 0xF0, Empty, 0xF0},
     AfterScript::Silent,
     2,
     2},
    {"LaterFirstIdleAfterFiveEmptyKeepsThePrevious",
     Detection::Later,
     {Empty, Empty, Empty, Empty, Empty, 0xF0, 0xF0, 0xF0, 0xF0},
     AfterScript::Silent,
     2,
     2},
    {"LaterPollFrameAfterThreeEmptyIsRfid",
     Detection::Later,
     {Empty, Empty, Empty, 0x55, 0xA4, 0x1F, 0xA9},
     AfterScript::Silent,
     1,
     2},
    {"LaterSevenEmptyReadsAreNet", Detection::Later, {}, AfterScript::Silent, 2, 0},
    {"EndlessNoiseKeepsThePrevious", Detection::AtConnect, {}, AfterScript::Noise, 1, 1},
    {"LaterEndlessNoiseKeepsThePrevious", Detection::Later, {}, AfterScript::Noise, 2, 2},
    {"LostLineKeepsThePrevious", Detection::AtConnect, {0x11}, AfterScript::Lost, 2, 2},
};

class DetectionTable : public ::testing::TestWithParam<DetectionCase> {};

} // namespace

TEST_P(DetectionTable, FindsTheSyncType) {
    const DetectionCase& c = GetParam();
    ScriptedLine line(c.script, c.after);
    // Only the Noise rows should reach this bound; it is short to keep them quick.
    const std::chrono::milliseconds bound{50};
    const auto start = Clock::now();
    const SyncDetectionResult result = c.detection == Detection::AtConnect
                                           ? DetectZRTType(line, c.previous, bound)
                                           : RedetectZRTType(line, c.previous, bound);
    EXPECT_EQ(result.syncIndex, c.expected);
    // Both flags are derived from the line's behaviour instead of having columns of their own. A
    // Silent row that ran into the bound thus fails even if its index is right.
    EXPECT_EQ(result.timedOut, c.after == AfterScript::Noise);
    EXPECT_EQ(result.lineLost, c.after == AfterScript::Lost);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DetectionTable, ::testing::ValuesIn(detectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SyncDetection, ReportsTheBytesItCompared) {
    ScriptedLine rfid({Empty, 0x55, 0xA4, 0x1F, 0xA9});
    const SyncDetectionResult found = RedetectZRTType(rfid, 3);
    EXPECT_EQ(found.bytes, (std::array<std::uint8_t, 4>{0x55, 0xA4, 0x1F, 0xA9}));
    EXPECT_EQ(found.emptyReads, 1);

    ScriptedLine shortLine({0xF0, 0x55, Empty});
    const SyncDetectionResult partial = DetectZRTType(shortLine, 1);
    // Positions that were never received stay 00. Two bytes are too few to match a pattern, so the
    // previous index 1 is returned.
    EXPECT_EQ(partial.bytes, (std::array<std::uint8_t, 4>{0xF0, 0x55, 0x00, 0x00}));
    EXPECT_EQ(partial.syncIndex, 1);
}

TEST(SyncTypeNames, NameEachIndex) {
    EXPECT_EQ(SyncTypeName(0), "Net");
    EXPECT_EQ(SyncTypeName(1), "IButton");
    EXPECT_EQ(SyncTypeName(2), "RFID");
    EXPECT_EQ(SyncTypeName(3), "Auto");
    // 4 and -1 lie just outside the range 0 to 3 and give an empty text instead of an error.
    EXPECT_EQ(SyncTypeName(4), "");
    EXPECT_EQ(SyncTypeName(-1), "");
}

namespace {

enum class Wait { BeforeCycle, BeforePing };

struct PollWaitCase {
    const char* name;
    Wait wait;
    std::vector<int> script;
    AfterScript after;
    PollWaitResult expected;
    // Shows that a wait takes the frame and nothing beyond it: of the seven bytes in the first
    // row, only the trailing 42 may remain.
    std::size_t leftUnread;
};

// A byte that breaks a match may itself begin the frame. In 55 55 A4 1F A9 00 8D the second 55 is
// wrong as a second byte but right as a first, and dropping it would lose the only frame in the
// script. An empty read inside a frame breaks the match too, so the A9 after the gap does not
// continue 55 A4 1F.
const PollWaitCase pollWaitCases[] = {
    {"PollFrame",
     Wait::BeforeCycle,
     {0x55, 0xA4, 0x1F, 0xA9, 0x00, 0x8D, 0x42},
     AfterScript::Silent,
     PollWaitResult::Found,
     1},
    {"NoiseAndEmptyReadsFirst",
     Wait::BeforeCycle,
     {0x11, Empty, 0xF0, 0x55, 0xA4, 0x1F, 0xA9, 0x00, 0x8D},
     AfterScript::Silent,
     PollWaitResult::Found,
     0},
    {"ByteAfterStartIsExaminedAsStart",
     Wait::BeforeCycle,
     {0x55, 0x55, 0xA4, 0x1F, 0xA9, 0x00, 0x8D},
     AfterScript::Silent,
     PollWaitResult::Found,
     0},
    {"WrongDataByteIsExaminedAsStart",
     Wait::BeforeCycle,
     {0x55, 0xA4, 0x1F, 0x55, 0xA4, 0x1F, 0xA9, 0x00, 0x8D},
     AfterScript::Silent,
     PollWaitResult::Found,
     0},
    {"ShortReadInsideTheFrameStartsOver",
     Wait::BeforeCycle,
     {0x55, 0xA4, 0x1F, Empty, 0xA9},
     AfterScript::Lost,
     PollWaitResult::LineClosed,
     0},
    {"LostLine", Wait::BeforeCycle, {0x55}, AfterScript::Lost, PollWaitResult::LineClosed, 0},
    {"StartBeforePing",
     Wait::BeforePing,
     {0x11, 0x55, 0xA4, 0x1F, 0xA9, 0x00, 0x8D, 0x42},
     AfterScript::Silent,
     PollWaitResult::Found,
     1},
    {"LostLineBeforePing",
     Wait::BeforePing,
     {0xF0},
     AfterScript::Lost,
     PollWaitResult::LineClosed,
     0},
};

class PollWaitTable : public ::testing::TestWithParam<PollWaitCase> {};

} // namespace

TEST_P(PollWaitTable, EndsOnThePattern) {
    const PollWaitCase& c = GetParam();
    ScriptedLine line(c.script, c.after);
    // No row asks to stop, so finding the frame or losing the line has to end the wait.
    const StopRequested never = [] { return false; };
    const PollWaitResult result = c.wait == Wait::BeforeCycle ? WaitForPollFrame(line, never)
                                                              : WaitForPollFrameStart(line, never);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(line.unread(), c.leftUnread);
}

INSTANTIATE_TEST_SUITE_P(Cases, PollWaitTable, ::testing::ValuesIn(pollWaitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PollWait, EndsOnAStopRequestWhileTheLineSendsNoFrame) {
    for (const AfterScript after : {AfterScript::Silent, AfterScript::Noise}) {
        ScriptedLine line({}, after);
        int asked = 0;
        // True on the third call only, so the wait must act on the first yes it gets. Noise never
        // yields an empty read, so the question has to be asked while bytes keep coming as well.
        // The counter is reset before the second wait.
        const StopRequested stopOnThirdLook = [&] { return ++asked == 3; };
        EXPECT_EQ(WaitForPollFrame(line, stopOnThirdLook), PollWaitResult::Stopped);
        asked = 0;
        EXPECT_EQ(WaitForPollFrameStart(line, stopOnThirdLook), PollWaitResult::Stopped);
    }
}

namespace {

// The real port on a pty whose master side the test writes.
class DetectionOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running on a port that is not open.
        ASSERT_TRUE(pty.isOpen());
        ASSERT_TRUE(port.open(pty.slavePath(), ControllerLine)) << port.lastErrorText();
    }

    // The order of these members matters: master is initialised from pty, and the port is
    // destroyed before the pty it is attached to.
    RawPty pty;
    PosixSerialPort port;
    const int master = pty.master();
};

long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

} // namespace

TEST_F(DetectionOnPty, IdleBytesAreIButton) {
    const std::uint8_t idle[] = {0xF0, 0xF0, 0xF0, 0xF0, 0xF0};
    // The bytes are already waiting when the detection starts, so one that first discarded pending
    // input would find silence and return 0.
    ASSERT_EQ(::write(master, idle, sizeof idle), static_cast<ssize_t>(sizeof idle));
    EXPECT_EQ(DetectZRTType(port, 3).syncIndex, 1);
}

TEST_F(DetectionOnPty, SilentLineIsNetAfterFourReadTimeouts) {
    const auto start = Clock::now();
    EXPECT_EQ(DetectZRTType(port, 2).syncIndex, 0);
    const long long elapsed = MsSince(start);
    // Four empty reads filling at least 2000 ms come to 500 ms each; the upper limit leaves room
    // for a slow machine.
    EXPECT_GE(elapsed, 2000);
    EXPECT_LT(elapsed, 4000);
}

TEST_F(DetectionOnPty, EndlessOtherBytesEndWithinTheBound) {
    std::atomic<bool> sending{true};
    std::thread noise([&] {
        const std::uint8_t bytes[8] = {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11};
        while (sending) {
            (void)::write(master, bytes, sizeof bytes);
            // Eight bytes every 5 ms keep the line from falling silent, which leaves the 300 ms
            // bound to end the detection.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const auto start = Clock::now();
    const SyncDetectionResult result = DetectZRTType(port, 1, std::chrono::milliseconds(300));
    const long long elapsed = MsSince(start);
    sending = false;
    // Joined before anything is checked: the thread uses sending by reference, and destroying a
    // thread that is still joinable terminates the program. For the same reason, no ASSERT may
    // return between its start and this line.
    noise.join();
    EXPECT_TRUE(result.timedOut);
    EXPECT_EQ(result.syncIndex, 1);
    EXPECT_GE(elapsed, 300);
    EXPECT_LT(elapsed, 1000);
}
