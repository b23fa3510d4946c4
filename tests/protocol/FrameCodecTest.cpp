#include "protocol/FrameCodec.h"

#include <gtest/gtest.h>
#include <numeric>

using namespace zrt::protocol;

namespace {

std::string Hex(const Bytes& b) {
    return BytesToHex(b);
}

struct FrameCase {
    std::uint8_t command;
    Bytes payload;
    const char* frameHex;
};

class BuildFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(BuildFrameTest, LaysOutAddressHeaderCommandPayloadSum) {
    const auto& c = GetParam();
    // In A5A511210084 the command and one payload byte make L = 2, so the count is 1. The low
    // nibble is A^5^A^5^1 = 1, which gives header 11.
    EXPECT_EQ(Hex(BuildFrame(c.command, DefaultAddress, c.payload)), c.frameHex);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, BuildFrameTest,
    ::testing::Values(FrameCase{0x21, {0x00}, "A5A511210084"},
                      FrameCase{0x20, {0x00}, "A5A511200085"},
                      // L = 1: count 0, the command byte still travels.
                      FrameCase{0x09, {}, "A5A50009AD"},
                      // L = 3 rounds to 2, L = 5 to 2, L = 7 to 4 (halves to even).
                      FrameCase{0x02, {0x07, 0x00}, "A5A5220207008B"},
                      FrameCase{0xF2, {0x07, 0x05, 0x00, 0x00}, "A5A522F20705000096"},
                      FrameCase{0x32, {1, 2, 3, 4, 5, 6}, "A5A544320102030405062B"}));

TEST(FrameCodec, LengthCountRoundsHalvesToEven) {
    // Indexed by L itself; entry 0 is a filler, since the command byte makes L at least 1.
    const int expected[] = {0, 0, 1, 2, 2, 2, 3, 4, 4, 4, 5, 6};
    for (int length = 1; length <= 11; ++length)
        EXPECT_EQ(RequestLengthCount(length), expected[length]) << "L = " << length;
    // L = 31 rounds to 16, of which only the low nibble travels.
    EXPECT_EQ(RequestLengthCount(31), 16);
    // 30 payload bytes and the command make L = 31; the count 16 is hex 10, and its low nibble is
    // 0.
    EXPECT_EQ(BuildFrame(0x01, DefaultAddress, Bytes(30, 0))[2] >> 4, 0);
}

TEST(FrameCodec, EveryFrameSumsToZero) {
    for (std::size_t size = 0; size < 40; ++size) {
        Bytes payload(size);
        // The start value and the counting both wrap at 256, so large bytes and carries occur too.
        std::iota(payload.begin(), payload.end(), static_cast<std::uint8_t>(size * 7));
        const Bytes frame = BuildFrame(static_cast<std::uint8_t>(size), {0x12, 0x34}, payload);
        // The five extra bytes are two of address, the header, the command and the sum.
        EXPECT_EQ(frame.size(), size + 5);
        EXPECT_EQ(std::accumulate(frame.begin(), frame.end(), 0u) % 256, 0u) << "size " << size;
    }
}

TEST(FrameCodec, PingAndItsAnswer) {
    std::uint8_t ping[3] = {0xA5, 0xA5, 0x00};
    EXPECT_EQ(HeaderCheck(ping), 0x00);
    // A5 + A5 + 00 is 14A; its low byte 4A needs B6 to reach 100.
    EXPECT_EQ(SumCheck(ping, 3), 0xB6);
    EXPECT_EQ(Hex(Bytes(PingFrame.begin(), PingFrame.end())), "A5A500B6");
    EXPECT_EQ(Hex(BuildReplyFrame(DefaultAddress, {})), "55A50FF7");
}

TEST(FrameCodec, ReplyHeaderFollowsTheFormulaOverItsOwnBytes) {
    // 5^5^A^5^1 = E: a one-word reply from A5A5 has header 1E; the RFID poll frame from A5A4 has
    // 1F.
    EXPECT_EQ(Hex(BuildReplyFrame(DefaultAddress, {0x12, 0x34})), "55A51E1234A2");
    EXPECT_EQ(BuildReplyFrame({0xA5, 0xA4}, {0xA9, 0x00})[2], 0x1F);
    // Odd data is padded to a whole word.
    EXPECT_EQ(Hex(BuildReplyFrame(DefaultAddress, {0x12})), "55A51E1200D6");
}

TEST(FrameCodec, HexTextIsUpperCaseWithoutSeparators) {
    const std::uint8_t bytes[] = {0x00, 0x0A, 0xFF};
    EXPECT_EQ(BytesToHex(bytes, 3), "000AFF");
    // The length is given because the text starts with a zero byte, which would end a plain C
    // string.
    EXPECT_EQ(TextToHex(std::string_view("\x00\xab", 2)), "00AB");
    EXPECT_EQ(ParseHexPair("aF"), 0xAF);
    EXPECT_FALSE(ParseHexPair("G0"));
    EXPECT_FALSE(ParseHexPair("0"));
    EXPECT_EQ(HexToBytes("A5A500B6"), (Bytes{0xA5, 0xA5, 0x00, 0xB6}));
    EXPECT_FALSE(HexToBytes("A5A"));
}

TEST(FrameCodec, ReplyDataByteNeverReadsPastTheEnd) {
    // Data begins after three bytes, 55 A5 2D, so index 0 is the pair at character 6.
    const std::string reply = "55A52D12345678C5";
    EXPECT_EQ(ReplyDataByte(reply, 0), 0x12);
    EXPECT_EQ(ReplyDataByte(reply, 3), 0x78);
    EXPECT_EQ(ReplyDataByte(reply, 4), 0xC5); // the sum byte is still on the text
    EXPECT_FALSE(ReplyDataByte(reply, 5));
    EXPECT_FALSE(ReplyDataByte("55A5", 0));
    EXPECT_FALSE(ReplyDataByte(reply, -1));
}

} // namespace
