// The configuration commands through the simulator's pseudo-terminal: the start options reach the
// answers, and the register dump follows what a write did, before its reply arrives.
#include "InProcessSimulator.h"
#include "RawLine.h"
#include "SimProcess.h"

#include "protocol/FrameCodec.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zrt::sim {
namespace {

using namespace std::chrono_literals;
using testsim::InProcessSimulator;
using testsim::RawLine;
using testsim::SimProcess;

// Sends a command and returns the reply's data bytes (nothing when no whole reply came).
Bytes Exchange(RawLine& line, std::uint8_t command, const Bytes& payload, std::size_t data) {
    const Bytes request = protocol::BuildFrame(command, ControllerAddress, payload);
    line.Discard();
    line.Write(request);
    // The line echoes the request ahead of the reply, and a reply carries four bytes around its
    // data. For a 6-byte request and 2 data bytes that makes 6 + 4 + 2 = 12 bytes to read.
    const Bytes answer = line.Read(request.size() + 4 + data, 5s);
    if (answer.size() != request.size() + 4 + data)
        return {};
    // Skips the echo and the reply's three leading bytes, and leaves out the check byte at its
    // end.
    return Bytes(answer.begin() + static_cast<std::ptrdiff_t>(request.size() + 3),
                 answer.end() - 1);
}

// Gives an empty text when the file cannot be opened, so a missing dump fails the caller's
// contains checks.
QString DumpText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

TEST(ConfigurationLine, RegisterDumpFollowsAServiceRequestBeforeItsReply) {
    // Declared before the simulator and so destroyed after it: the dump's folder outlasts the
    // simulator that writes there.
    QTemporaryDir folder;
    const QString dump = folder.filePath("registers.txt");
    SimulatorOptions options;
    options.pacing = false;
    options.turnaround = 0ms;
    options.state.configuration.registers.Write(0x04, 0x05);
    options.state.configuration.clock.Set(ParseClockTime("2031-05-09T10:00:00").value());
    options.registerDumpPath = dump.toStdString();
    InProcessSimulator simulator(options);
    ASSERT_TRUE(simulator.IsReady()) << simulator.ErrorText();
    EXPECT_TRUE(DumpText(dump).contains("\n04 05\n")) << "written at start";
    EXPECT_TRUE(DumpText(dump).contains("\nproblems 0011\n"));

    RawLine line(simulator.LinkPath());
    ASSERT_TRUE(line.IsOpen());
    EXPECT_EQ(Exchange(line, 0x02, {0x04}, 2), (Bytes{0x05, 0x00}));
    // 0x45 is the stored 0x05 with bit 0x40 added. The register keeps 0x05, while the problems
    // word goes from 0011 to 0001.
    EXPECT_EQ(Exchange(line, 0xF2, {0x04, 0x45, 0x00}, 2), (Bytes{0x05, 0x00}));
    // Read straight after the reply, with no wait in between, so the change must be in the file by
    // then.
    const QString after = DumpText(dump);
    EXPECT_TRUE(after.contains("\nproblems 0001\n")) << after.toStdString();
    EXPECT_TRUE(after.contains("\n04 05\n")) << "the request bit reads back 0";
    // 1F, 05 and 09 are 31, 5 and 9: the date 2031-05-09 that the clock was given at start.
    EXPECT_TRUE(after.contains("\n3A 1F\n3B 05\n3C 09\n")) << "battery changed today";
    EXPECT_EQ(Exchange(line, 0x02, {0x3A}, 2), (Bytes{0x1F, 0x05}));
}

TEST(ConfigurationLine, ExecutableAnswersWithItsStartOptionsAndDumpsOnExit) {
    QTemporaryDir folder;
    const QString dump = folder.filePath("registers.txt");
    SimProcess simulator({"--no-pacing", "--register", "02=05", "--register", "03=80", "--clock",
                          "2099-12-31T23:59:50", "--problems", "0105", "--max-cycles", "0064",
                          "--dump-registers", dump});
    ASSERT_TRUE(simulator.IsReady()) << simulator.ErrorText().toStdString();
    {
        // The inner block ends the line's life before the simulator is told to stop.
        RawLine line(simulator.LinkPath().toStdString());
        ASSERT_TRUE(line.IsOpen());
        EXPECT_EQ(Exchange(line, 0x02, {0x02}, 2), (Bytes{0x05, 0x80}));
        EXPECT_EQ(Exchange(line, 0x22, {0x00}, 2), (Bytes{0x01, 0x05}));
        EXPECT_EQ(Exchange(line, 0x23, {0x00}, 2), (Bytes{0x00, 0x64}));
        const Bytes clock = Exchange(line, 0x09, {0x00}, 8);
        ASSERT_EQ(clock.size(), 8u);
        // 0x63, 0x0C and 0x1F are 99, 12 and 31, and 0x17 is hour 23. The last two of the eight
        // bytes are not compared.
        EXPECT_EQ(Bytes(clock.begin(), clock.begin() + 6),
                  (Bytes{0x00, 0x63, 0x0C, 0x1F, 0x05, 0x17}))
            << "a Thursday";
        EXPECT_EQ(Exchange(line, 0xF2, {0x0C, 0x81, 0x00}, 2), (Bytes{0x81, 0x00}));
        // 0x1F, 0x05, 0x09 and 0x0A are 31, 5, 9 and 10. The dump must therefore start with
        // 2031-05-09T10:00 and no longer with the 2099 start time.
        EXPECT_EQ(Exchange(line, 0xF9, {0x1F, 0x05, 0x09, 0x00, 0x0A, 0x00, 0x00}, 0), Bytes{});
    }
    // Stop waits for the process to end, so the dump written on exit is complete before it is
    // read.
    EXPECT_EQ(simulator.Stop(), 0);
    const QString text = DumpText(dump);
    EXPECT_TRUE(text.startsWith("clock 2031-05-09T10:00:")) << text.toStdString();
    for (const char* line :
         {"\nproblems 0105\n", "\nmax-cycles 0064\n", "\n02 05\n03 80\n", "\n0C 81\n", "\n3F 14\n"})
        EXPECT_TRUE(text.contains(line)) << line;
}

TEST(ConfigurationLine, ExecutableRefusesADumpItCannotWrite) {
    QTemporaryDir folder;
    QProcess process;
    // Nothing creates the folder "missing", so the dump file cannot be opened there.
    process.start(SimProcess::ExecutablePath(),
                  {"--link", folder.filePath("tty"), "--dump-registers",
                   folder.filePath("missing/registers.txt")});
    ASSERT_TRUE(process.waitForFinished(10'000));
    EXPECT_NE(process.exitCode(), 0);
    EXPECT_TRUE(process.readAllStandardError().contains("--dump-registers"));
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty()) << "never ready";
}

} // namespace
} // namespace zrt::sim
