// The simulator's key table commands on the key memory keycopy's commands share: reading a
// position, erasing, setting a status, enrolling after the reader delay, identifying the key at
// the reader, and the start options for keys of mixed statuses.
#include "Controller.h"
#include "KeyTable.h"
#include "SimulatorCommandLine.h"

#include <QCommandLineParser>
#include <gtest/gtest.h>
#include <thread>

namespace zrt::sim {
namespace {

// Hands single commands straight to a Controller and checks the bytes it answers, with no serial
// link or window between. Start turns option strings into the controller's first state and has to
// run before Send, which uses the controller it makes; calling it again replaces that controller,
// so the state begins anew. The tests change the table with one command and read it back with
// Position and Counts, and look into State() for what these replies do not tell.
class SimKeyTable : public ::testing::Test {
protected:
    // Reply data bytes of a command to the controller.
    Bytes Send(std::uint8_t command, const Bytes& payload) {
        const std::optional<Bytes> reply =
            controller->Answer(protocol::BuildFrame(command, ControllerAddress, payload));
        EXPECT_TRUE(reply) << int(command);
        if (!reply)
            return {};
        // Drops the three bytes before the data and the single byte after it.
        return Bytes(reply->begin() + 3, reply->end() - 1);
    }
    // The answer is four bytes: the index repeated in two, then the key type and the status, so
    // [3] is the status.
    Bytes Position(int keyNumber) {
        return Send(0x6D, {Index(keyNumber)[0], Index(keyNumber)[1], 0x00});
    }
    // The answer holds two numbers of two bytes each, high byte first: the stored keys, then the
    // active ones.
    Bytes Counts() { return Send(0x57, {0x00}); }
    // Key numbers start at 1 and indexes at 0: key 300 becomes 299, which is 01 2B.
    static Bytes Index(int keyNumber) {
        return {static_cast<std::uint8_t>((keyNumber - 1) >> 8),
                static_cast<std::uint8_t>((keyNumber - 1) & 0xFF)};
    }
    void Start(const QStringList& arguments) {
        QCommandLineParser parser;
        AddSimulatorOptions(parser);
        ASSERT_TRUE(parser.parse(QStringList{"zrt-sim"} + arguments))
            << parser.errorText().toStdString();
        QString error;
        const std::optional<SimulatorOptions> options = OptionsFromCommandLine(parser, &error);
        ASSERT_TRUE(options) << error.toStdString();
        controller = std::make_unique<Controller>(options->state);
    }

    std::unique_ptr<Controller> controller;
};

TEST_F(SimKeyTable, KeysStartWithTheStatusesGivenInTurn) {
    Start({"--keys", "5", "--key-statuses", "A0,80,C0", "--key-type", "0A"});
    EXPECT_EQ(Position(1), (Bytes{0x00, 0x00, 0x0A, 0xA0}));
    EXPECT_EQ(Position(2), (Bytes{0x00, 0x01, 0x0A, 0x80}));
    EXPECT_EQ(Position(3), (Bytes{0x00, 0x02, 0x0A, 0xC0}));
    // Three statuses for five keys: the fourth key starts the row again with A0.
    EXPECT_EQ(Position(4), (Bytes{0x00, 0x03, 0x0A, 0xA0}));
    EXPECT_EQ(Position(6), (Bytes{0x00, 0x05, 0x00, 0x00})) << "a free position";
    EXPECT_EQ(Position(6400), (Bytes{0x18, 0xFF, 0x00, 0x00})) << "beyond the table";
    EXPECT_EQ(Counts(), (Bytes{0x00, 0x05, 0x00, 0x02})) << "keys 1 and 4 are active";
}

TEST_F(SimKeyTable, ErasingAndBlockingChangeTheCountsOnBothKeyLengths) {
    for (const char* length : {"8", "16"}) {
        Start({"--keys", "4", "--key-length", length, "--key-statuses", "A0"});
        // Blocking key 2 lowers the active count from 4 to 3 and leaves the stored count at 4.
        // Erasing key 3 below lowers both.
        Send(0x69, {0x00, 0x01, 0x80});
        EXPECT_EQ(Position(2)[3], 0x80) << length;
        EXPECT_EQ(Counts(), (Bytes{0x00, 0x04, 0x00, 0x03})) << length;
        Send(0x68, {0x00, 0x02, 0x00});
        EXPECT_EQ(Position(3), (Bytes{0x00, 0x02, 0x00, 0x00})) << length;
        EXPECT_EQ(Counts(), (Bytes{0x00, 0x03, 0x00, 0x02})) << length;
        Send(0x52, {0x00});
        EXPECT_EQ(Counts(), (Bytes{0x00, 0x00, 0x00, 0x00})) << length;
        EXPECT_EQ(controller->State().keys.StoredKeys(), 0) << length;
    }
}

TEST_F(SimKeyTable, EnrolmentTakesAFreshKeyOnceTheReaderDelayHasPassed) {
    Start({"--keys", "3", "--key-statuses", "A0", "--enrol-delay", "0"});
    Send(0x68, {0x00, 0x01, 0x00}); // key 2 free
    // Copied, because the enrolment further down overwrites these bytes in place.
    const std::vector<std::uint8_t> before(controller->State().keys.Key(1),
                                           controller->State().keys.Key(1) + 8);
    Send(0x63, {0x00});
    EXPECT_EQ(Counts(), (Bytes{0x00, 0x03, 0x00, 0x03})) << "the new key went to position 2";
    EXPECT_EQ(Position(2)[3], 0xA0);
    // Index 0 is key 1. Its key is replaced, so neither count moves.
    Send(0x64, {0x00, 0x00, 0x00});
    EXPECT_EQ(Counts(), (Bytes{0x00, 0x03, 0x00, 0x03}));
    EXPECT_NE(std::vector<std::uint8_t>(controller->State().keys.Key(1),
                                        controller->State().keys.Key(1) + 8),
              before)
        << "key 1 was replaced";
    Send(0x66, {0x00});
    // The result is not used. The command gives the controller the occasion to take the pending
    // master key before its state is read.
    Counts();
    EXPECT_EQ(controller->State().reader.masterKey.size(), 8u);
    EXPECT_EQ(controller->State().keys.StoredKeys(), 3) << "the master key is not in the table";
}

// The long delay leaves the enrolment pending, so the count stays at the one key from the start.
TEST_F(SimKeyTable, AKeyNotYetTouchedToTheReaderIsNotCounted) {
    Start({"--keys", "1", "--enrol-delay", "60000"});
    Send(0x63, {0x00});
    EXPECT_EQ(Counts()[1], 1);
    EXPECT_TRUE(controller->State().reader.pending.has_value());
}

TEST_F(SimKeyTable, IdentifiesTheKeyHeldAtTheReader) {
    Start({"--keys", "300", "--key-statuses", "E0", "--presented-key", "300"});
    // Index 299, then type 01, which a key has when no --key-type is given, then the status.
    EXPECT_EQ(Send(0x6E, {0x00}), (Bytes{0x01, 0x2B, 0x01, 0xE0}));
}

TEST_F(SimKeyTable, BadStartValuesAreRefusedWithTheOption) {
    // One bad value for each option: G1 is not hex, 100 does not fit a byte, key numbers start at
    // 1, and x is no number. Qt's parser accepts them all as text, so the refusal has to come from
    // OptionsFromCommandLine.
    for (const QStringList& arguments :
         {QStringList{"--key-statuses", "A0,G1"}, QStringList{"--key-type", "100"},
          QStringList{"--presented-key", "0"}, QStringList{"--enrol-delay", "x"}}) {
        QCommandLineParser parser;
        AddSimulatorOptions(parser);
        ASSERT_TRUE(parser.parse(QStringList{"zrt-sim"} + arguments));
        QString error;
        EXPECT_FALSE(OptionsFromCommandLine(parser, &error));
        EXPECT_TRUE(error.startsWith("--" + arguments[0].mid(2))) << error.toStdString();
    }
}

} // namespace
} // namespace zrt::sim
