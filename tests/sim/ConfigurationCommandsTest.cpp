// The configuration registers, the problem word, the maximum cycle count and the clock as the
// controller answers them to whole request frames, and what the service requests of register 04
// do.
#include "Controller.h"

#include <gtest/gtest.h>
#include <thread>

namespace zrt::sim {
namespace {

using namespace std::chrono_literals;

// The data bytes of the controller's reply to a command, or nothing when it stays silent.
std::optional<Bytes> Ask(Controller& controller, std::uint8_t command, const Bytes& payload) {
    // Goes through a complete frame, so each test also covers the framing and the checksum.
    const std::optional<Bytes> reply =
        controller.Answer(protocol::BuildFrame(command, ControllerAddress, payload));
    if (!reply)
        return std::nullopt;
    EXPECT_EQ(protocol::BytesToHex(Bytes(reply->begin(), reply->begin() + 2)), "55A5");
    // Drops the two start bytes, the header byte after them and the closing checksum. A reply
    // without data gives an empty Bytes, which differs from the nullopt of a silent controller.
    return Bytes(reply->begin() + 3, reply->end() - 1);
}

// Silence becomes an empty result, so a caller that takes a byte with at() gets an exception
// instead of reading past the end.
Bytes ReadRegisters(Controller& controller, std::uint8_t first) {
    return Ask(controller, 0x02, {first}).value_or(Bytes{});
}

// Registers first to first + count - 1, each read by a 02 of its own.
Bytes Cells(Controller& controller, int first, int count) {
    Bytes cells;
    // Each read returns the register asked for and the one after it. Only the first byte is kept,
    // or registers would appear twice.
    for (int r = first; r < first + count; ++r)
        cells.push_back(ReadRegisters(controller, static_cast<std::uint8_t>(r)).at(0));
    return cells;
}

// The word comes high byte first. Silence counts as 0, the same as no problems.
std::uint16_t Problems(Controller& controller) {
    const Bytes word = Ask(controller, 0x22, {0x00}).value_or(Bytes{0, 0});
    return static_cast<std::uint16_t>(word.at(0) << 8 | word.at(1));
}

// The text must be a valid time, since value() throws otherwise.
ClockTime At(const char* text) {
    return ParseClockTime(text).value();
}

TEST(ConfigurationCommands, ReadsTwoRegistersAndWritesOne) {
    Controller controller{ControllerState{}};
    EXPECT_EQ(ReadRegisters(controller, 0x02), (Bytes{0x03, 0x60}));
    EXPECT_EQ(ReadRegisters(controller, 0x3F), (Bytes{0x14, 0x00})) << "no register after 3F";
    EXPECT_EQ(ReadRegisters(controller, 0x00), (Bytes{0x00, 0x06})) << "no register 00";

    // The reply carries the stored value and then 00, not the next register: 08 holds 05, as the
    // read of 07 shows two lines below.
    EXPECT_EQ(Ask(controller, 0xF2, {0x07, 0xFA, 0x00}), (Bytes{0xFA, 0x00}));
    EXPECT_EQ(ReadRegisters(controller, 0x06), (Bytes{0x00, 0xFA}));
    EXPECT_EQ(ReadRegisters(controller, 0x07), (Bytes{0xFA, 0x05}));

    // Register 40 lies past the last one, 3F. The write is answered all the same, and the read of
    // 3F still shows 00 in its second place.
    EXPECT_TRUE(Ask(controller, 0xF2, {0x40, 0x77, 0x00})) << "answered";
    EXPECT_EQ(ReadRegisters(controller, 0x3F), (Bytes{0x14, 0x00})) << "40 keeps nothing";
    EXPECT_FALSE(Ask(controller, 0xF2, {0x07, 0x01})) << "a short write is not a command";
}

TEST(ConfigurationCommands, DefaultsAreThoseOfAControllerInService) {
    Controller controller{ControllerState{}};
    EXPECT_EQ(ReadRegisters(controller, 0x04).at(0) & request::All, 0) << "no service request";
    // Combines registers into one number with the high byte first, so three cells 00 03 E8 give
    // 1000.
    const auto number = [&](int first, int count) {
        int value = 0;
        for (const std::uint8_t cell : Cells(controller, first, count))
            value = value * 256 + cell;
        return value;
    };
    for (const int counter : {0x1D, 0x20, 0x27, 0x2A})
        EXPECT_GE(number(counter, 3), 1000) << std::hex << counter;
    // Each date takes three registers for year, month and day. The time and the day of the week
    // are filled with zeros, which the conversion accepts.
    for (const int date : {0x37, 0x3A, 0x3D}) {
        const Bytes ymd = Cells(controller, date, 3);
        EXPECT_TRUE(FromClockRecord(ClockRecord{ymd[0], ymd[1], ymd[2], 0, 0, 0, 0}))
            << "date at " << std::hex << date;
    }
    EXPECT_EQ(Problems(controller), Configuration::DefaultProblems);
    EXPECT_EQ(Ask(controller, 0x23, {0x00}), (Bytes{0x03, 0xE8}));
}

// The written value is the function bits 05 plus request bits: 20 clears the errors, 40 reports a
// new battery and 80 a finished maintenance.
struct RequestCase {
    const char* name;
    std::uint8_t written;
    std::uint16_t problemsAfter;
    bool batteryDated;
    bool maintenanceDone;
};

class ServiceRequest : public ::testing::TestWithParam<RequestCase> {};

// All twelve low problem bits start set, so the word afterwards shows exactly which ones a request
// clears. A new battery takes 0018 away, leaving 0FE7, and maintenance takes 0980 away, leaving
// 067F. The clock starts at ten in the morning, so the date cannot change while the test runs.
TEST_P(ServiceRequest, IsCarriedOutAndReadsBackAsZero) {
    const RequestCase& c = GetParam();
    ControllerState state;
    state.configuration.registers.Write(0x04, 0x05);
    state.configuration.problems = 0x0FFF;
    state.configuration.clock.Set(At("2031-05-09T10:00:00"));
    Controller controller(state);
    // Taken before the write, because a request other than maintenance must leave these 20
    // registers, 1D to 30, as they were.
    const Bytes counters = Cells(controller, 0x1D, 0x14);

    EXPECT_EQ(Ask(controller, 0xF2, {0x04, c.written, 0x00}), (Bytes{0x05, 0x00}));
    EXPECT_EQ(Cells(controller, 0x04, 1), Bytes{0x05}) << "functions kept, requests gone";
    EXPECT_EQ(Problems(controller), c.problemsAfter);
    // The year is stored as its distance from 2000, so 2031 is 31.
    const Bytes today{31, 5, 9};
    EXPECT_EQ(Cells(controller, 0x3A, 3), c.batteryDated ? today : (Bytes{0x18, 0x03, 0x07}));
    EXPECT_EQ(Cells(controller, 0x3D, 3), c.maintenanceDone ? today : (Bytes{0x19, 0x06, 0x14}));
    // The round brackets matter: they make 20 zero bytes, where braces would make the two bytes 14
    // and 00.
    EXPECT_EQ(Cells(controller, 0x1D, 0x14), c.maintenanceDone ? Bytes(0x14, 0x00) : counters);
}

INSTANTIATE_TEST_SUITE_P(Register04, ServiceRequest,
                         ::testing::Values(RequestCase{"None", 0x05, 0x0FFF, false, false},
                                           RequestCase{"ClearErrors", 0x25, 0x0000, false, false},
                                           RequestCase{"BatteryChanged", 0x45, 0x0FE7, true, false},
                                           RequestCase{"MaintenanceDone", 0x85, 0x067F, false,
                                                       true},
                                           RequestCase{"AllThree", 0xE5, 0x0000, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The record runs year, month, day, day of the week, hour, minute, second, and the reply puts a 00
// before it. The day is written as 01 and comes back as 05, because 31 December 2099 is a Thursday
// and Sunday counts as 1.
TEST(ClockCommands, SetsTheClockAndAnswersItWithTheDayOfTheWeek) {
    Controller controller{ControllerState{}};
    // Written with a wrong day of the week: the controller works out its own.
    EXPECT_EQ(Ask(controller, 0xF9, {0x63, 0x0C, 0x1F, 0x01, 0x17, 0x3B, 0x3A}), Bytes{});
    const Bytes read = Ask(controller, 0x09, {0x00}).value();
    ASSERT_EQ(read.size(), 8u);
    EXPECT_EQ(Bytes(read.begin(), read.begin() + 7),
              (Bytes{0x00, 0x63, 0x0C, 0x1F, 0x05, 0x17, 0x3B}));
    EXPECT_GE(read[7], 0x3A);
    EXPECT_LE(read[7], 0x3B) << "the clock runs on, but not that fast";
}

TEST(ClockCommands, RunsIntoTheNextCentury) {
    ControllerState state;
    state.configuration.clock.Set(At("2099-12-31T23:59:59"));
    Controller controller(state);
    // The clock starts one second before midnight, so the change is due soon. The limit keeps a
    // clock that stands still from hanging the test, and steady_clock is not moved by changes to
    // the system time.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    Bytes read = Ask(controller, 0x09, {0x00}).value();
    while (read.at(1) == 0x63 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
        read = Ask(controller, 0x09, {0x00}).value();
    }
    // The year byte goes on from 63 to 64, which is 100, and does not wrap to 0. Minute and second
    // are left out, as the clock keeps running.
    EXPECT_EQ(Bytes(read.begin() + 1, read.begin() + 6), (Bytes{0x64, 0x01, 0x01, 0x06, 0x00}))
        << "1 January 2100 is a Friday";
}

TEST(ClockCommands, AnInvalidRecordIsAnsweredAndLeavesTheClock) {
    ControllerState state;
    state.configuration.clock.Set(At("2030-06-15T12:00:00"));
    Controller controller(state);
    // In turn a month 13, a 30 February, a day 0, an hour 24 and a minute 60. Each record has the
    // year 1F, so a clock that accepted one would no longer show 1E.
    for (const Bytes& record : {Bytes{0x1F, 0x0D, 0x01, 0x01, 0x00, 0x00, 0x00},
                                Bytes{0x1F, 0x02, 0x1E, 0x01, 0x00, 0x00, 0x00},
                                Bytes{0x1F, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00},
                                Bytes{0x1F, 0x01, 0x01, 0x01, 0x18, 0x00, 0x00},
                                Bytes{0x1F, 0x01, 0x01, 0x01, 0x00, 0x3C, 0x00}}) {
        EXPECT_TRUE(Ask(controller, 0xF9, record)) << protocol::BytesToHex(record);
        EXPECT_EQ(Ask(controller, 0x09, {0x00}).value().at(1), 0x1E)
            << protocol::BytesToHex(record);
    }
}

} // namespace
} // namespace zrt::sim
