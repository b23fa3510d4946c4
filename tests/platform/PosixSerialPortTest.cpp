// The real port on a pseudo-terminal: the test plays the device on the master side.
#include "platform/PosixSerialPort.h"
#include "RawPty.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace zrt::platform;
using Clock = std::chrono::steady_clock;

namespace {

// The steady clock is used because changes to the system time cannot distort the measured waits.
long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Gives each test a fresh pseudo-terminal and a closed port. Members are destroyed in reverse
// order, so the port goes before the terminal it was opened on.
class PtyFixture : public ::testing::Test {
protected:
    // The RawPty constructor reports no error, so its success is checked here; a failed ASSERT in
    // SetUp keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(pty.isOpen()); }
    void TearDown() override { port.close(); }
    // Bytes written to the master side become input on the slave, as if the device had sent them.
    void send(const std::vector<std::uint8_t>& bytes) {
        ASSERT_EQ(::write(pty.master(), bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }

    RawPty pty;
    // This reference points into pty, so pty must stay declared above it.
    const std::string& slavePath = pty.slavePath();
    PosixSerialPort port;
};

// One read under given timeouts: how many bytes are asked for, when they arrive, how many must be
// returned, and the bounds in milliseconds on how long the read may take.
struct TimeoutCase {
    const char* name;
    ReadTimeouts timeouts;
    std::size_t asked;
    std::size_t firstBurst; // bytes on the line before the read starts
    int gapMs;              // then a pause, then a second burst of the same size
    std::size_t expected;
    long long minMs;
    long long maxMs;
};

// The bounds show why a read ended. With a 200 ms gap, 3 of 6 bytes must be back before 190 ms, so
// before the second burst; with a 25 ms gap the read must last at least 20 ms and return all 6.
const TimeoutCase timeoutCases[] = {
    {"SilentLineEndsAfterTotal", ControllerTimeouts, 1, 0, 0, 0, 500, 1500},
    {"AllBytesAtOnceReturnAtOnce", ControllerTimeouts, 10, 10, 0, 10, 0, 100},
    {"GapLongerThanInterByteEndsShort", ControllerTimeouts, 6, 3, 200, 3, 40, 190},
    {"GapShorterThanInterByteIsBridged", ControllerTimeouts, 6, 3, 25, 6, 20, 190},
    {"KeyCopySilentLineEndsAfterTotal", KeyCopyTimeouts, 1, 0, 0, 0, 2000, 3000},
    {"KeyCopyBridgesLongerGaps", KeyCopyTimeouts, 6, 3, 120, 6, 110, 400},
};

class PortTimeouts : public PtyFixture, public ::testing::WithParamInterface<TimeoutCase> {};

} // namespace

TEST_P(PortTimeouts, ReadEndsAsTheTimeoutsSay) {
    const TimeoutCase& c = GetParam();
    ASSERT_TRUE(port.open(slavePath, ControllerLine)) << port.lastErrorText();
    port.setTimeouts(c.timeouts);
    const std::vector<std::uint8_t> burst(c.firstBurst, 0xA5);
    send(burst);
    // The second burst comes from its own thread because the main one is blocked in read. The
    // thread starts before the clock does, so the lower bounds lie a little under the gap, such as
    // 110 for 120 ms.
    std::thread late([&] {
        if (c.gapMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(c.gapMs));
            send(burst);
        }
    });
    std::vector<std::uint8_t> buffer(c.asked);
    const auto start = Clock::now();
    const std::size_t got = port.read(buffer.data(), buffer.size());
    const long long elapsed = MsSince(start);
    // The join comes before the checks and the teardown: the thread uses the burst and the
    // terminal, and destroying a thread that is still joinable ends the program.
    late.join();
    EXPECT_EQ(got, c.expected);
    EXPECT_GE(elapsed, c.minMs);
    EXPECT_LT(elapsed, c.maxMs);
    // Running into a timeout is a normal end of a read, not an error, so the port stays open.
    EXPECT_TRUE(port.isOpen());
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PortTimeouts, ::testing::ValuesIn(timeoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

using PosixSerialPortTest = PtyFixture;

TEST_F(PosixSerialPortTest, AppliesTheLineSettingsRaw) {
    struct Case {
        LineSettings settings;
        bool twoStopBits;
    };
    for (const Case& c : {Case{ControllerLine, true}, Case{KeyCopyLine, false}}) {
        ASSERT_TRUE(port.open(slavePath, c.settings)) << port.lastErrorText();
        termios t{};
        // Line settings belong to the terminal and not to one descriptor, so the fixture's own
        // slave descriptor shows what the port has set.
        ASSERT_EQ(::tcgetattr(pty.slave(), &t), 0);
        EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B9600));
        EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStopBits);
        EXPECT_EQ(t.c_cflag & (PARENB | CRTSCTS), 0u);
        // With these flags off, input is not held until a line end, not echoed, and control bytes
        // raise no signals, so binary frames pass unchanged.
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
        port.close();
    }
}

TEST_F(PosixSerialPortTest, WritesReachTheDeviceAndDiscardEmptiesTheQueue) {
    ASSERT_TRUE(port.open(slavePath, ControllerLine));
    const std::uint8_t frame[] = {0xA5, 0xA5, 0x00, 0xB6};
    ASSERT_EQ(port.write(frame, sizeof frame), sizeof frame);
    std::uint8_t seen[4] = {};
    ASSERT_EQ(::read(pty.master(), seen, sizeof seen), 4);
    EXPECT_EQ(std::vector<std::uint8_t>(seen, seen + 4),
              std::vector<std::uint8_t>(frame, frame + 4));

    send({0xF0, 0xF0, 0xF0});
    // The bytes need a moment to reach the slave's queue; a discard before that would leave them
    // to be read afterwards.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    port.discard();
    // Short timeouts keep the following read brief, since it is expected to find nothing and wait
    // in vain.
    port.setTimeouts({50, 0, 100});
    std::uint8_t byte = 0;
    EXPECT_EQ(port.read(&byte, 1), 0u);
}

TEST_F(PosixSerialPortTest, ResolvesBareNamesUnderDev) {
    EXPECT_EQ(PosixSerialPort::ResolvePortPath("ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(PosixSerialPort::ResolvePortPath("/dev/serial/by-id/usb-FTDI-if00"),
              "/dev/serial/by-id/usb-FTDI-if00");
    EXPECT_EQ(PosixSerialPort::ResolvePortPath("/dev/pts/3"), "/dev/pts/3");
}

TEST_F(PosixSerialPortTest, OpenFailuresAreClassified) {
    EXPECT_FALSE(port.open("ttyNoSuchPort42", ControllerLine));
    EXPECT_EQ(port.lastError(), SerialError::NoSuchPort);
    EXPECT_NE(port.lastErrorText().find("/dev/ttyNoSuchPort42"), std::string::npos);

    // mkstemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char plainFile[] = "/tmp/zrt-not-a-port-XXXXXX";
    const int fd = ::mkstemp(plainFile);
    ASSERT_GE(fd, 0);
    // A plain file can be opened but takes no terminal settings, so the failure comes after the
    // opening step. The port must not stay open then.
    EXPECT_FALSE(port.open(plainFile, ControllerLine));
    EXPECT_EQ(port.lastError(), SerialError::SettingsRefused);
    EXPECT_FALSE(port.isOpen());
    ::close(fd);
    ::unlink(plainFile);
}

TEST_F(PosixSerialPortTest, SettingsTakenInPartLeaveTheLineOpenWithAWarning) {
    // A speed the system cannot set as asked is no reason to refuse the line: open returns true,
    // and the warning is found in lastError. Callers who check just the result would miss it. The
    // next full success sets the error back to None.
    LineSettings oddSpeed = ControllerLine;
    oddSpeed.baud = 12345;
    ASSERT_TRUE(port.open(slavePath, oddSpeed));
    EXPECT_TRUE(port.isOpen());
    EXPECT_EQ(port.lastError(), SerialError::SettingsRefused);
    ASSERT_TRUE(port.open(slavePath, ControllerLine));
    EXPECT_EQ(port.lastError(), SerialError::None);
}

TEST_F(PosixSerialPortTest, SecondOpenIsRefusedUntilTheFirstCloses) {
    ASSERT_TRUE(port.open(slavePath, ControllerLine));
    PosixSerialPort second;
    // Both ports live in one process, so the exclusion must also hold between two descriptors of
    // the same process, and it must end with close.
    EXPECT_FALSE(second.open(slavePath, ControllerLine));
    EXPECT_EQ(second.lastError(), SerialError::InUse);
    EXPECT_FALSE(second.lastErrorText().empty());
    port.close();
    EXPECT_TRUE(second.open(slavePath, ControllerLine)) << second.lastErrorText();
}

TEST_F(PosixSerialPortTest, LostDeviceEndsTheReadAndClosesThePort) {
    ASSERT_TRUE(port.open(slavePath, ControllerLine));
    // On a silent line these timeouts last at least 2000 ms, as the table above has it. A read
    // that ends within 600 ms was therefore ended by the hang-up at about 100 ms.
    port.setTimeouts(KeyCopyTimeouts);
    std::thread unplug([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        pty.closeMaster();
    });
    std::uint8_t buffer[10] = {};
    const auto start = Clock::now();
    EXPECT_EQ(port.read(buffer, sizeof buffer), 0u);
    EXPECT_LT(MsSince(start), 600);
    unplug.join();
    EXPECT_EQ(port.lastError(), SerialError::DeviceLost);
    EXPECT_FALSE(port.isOpen());

    // Once the port has closed itself, reads must fail at once; even a short wait in each of the
    // 1000 calls would exceed 50 ms.
    const auto again = Clock::now();
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(port.read(buffer, sizeof buffer), 0u);
    EXPECT_LT(MsSince(again), 50);
    EXPECT_EQ(port.write(buffer, sizeof buffer), 0u);
}

TEST_F(PosixSerialPortTest, ReadPendingTakesWhatArrivedWithoutWaiting) {
    ASSERT_TRUE(port.open(slavePath, ControllerLine));
    std::uint8_t buffer[8] = {};
    const auto start = Clock::now();
    EXPECT_EQ(port.readPending(buffer, sizeof buffer), 0u) << "an empty line gives nothing";
    EXPECT_LT(MsSince(start), 100) << "and does not wait for the read timeouts";

    send({0xF0, 0xF0, 0x55, 0xF0, 0x11});
    // The pty hands the burst over on its own time, maybe in pieces: what comes is in order and
    // never more than asked.
    std::size_t got = 0;
    // The deadline ends the loop if the bytes never arrive, and the comparison below then fails
    // instead of the test hanging.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (got < 5 && Clock::now() < deadline) {
        // The first request is for 3 bytes although 5 were sent, which tests the limit. Later ones
        // ask for the room left in the buffer, for example 5 bytes once 3 have arrived.
        const std::size_t more = port.readPending(buffer + got, got == 0 ? 3 : 8 - got);
        EXPECT_LE(more, got == 0 ? 3u : 8u - got);
        got += more;
    }
    EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + got),
              (std::vector<std::uint8_t>{0xF0, 0xF0, 0x55, 0xF0, 0x11}));
    EXPECT_TRUE(port.isOpen());
}

TEST_F(PosixSerialPortTest, CheckPresentNoticesAHangUpWithoutReading) {
    ASSERT_TRUE(port.open(slavePath, ControllerLine));
    EXPECT_TRUE(port.checkPresent());
    pty.closeMaster();
    // The check itself closes the port and records the loss, without any read having taken place.
    EXPECT_FALSE(port.checkPresent());
    EXPECT_EQ(port.lastError(), SerialError::DeviceLost);
    EXPECT_FALSE(port.isOpen());
    std::uint8_t buffer[4] = {};
    EXPECT_EQ(port.readPending(buffer, sizeof buffer), 0u);
}
