// The simulator's key table: its memory commands, its counts, its starting keys in both forms.
#include "Controller.h"
#include "KeyMemory.h"
#include "TransponderCode.h"
#include "TransponderCodes.h"
#include "keycopy/KeyConversion.h"
#include "protocol/FrameCodec.h"

#include <gtest/gtest.h>

namespace zrt::keycopy {
namespace {

using sim::Bytes;

// Reply data of one request to the simulated controller.
Bytes Ask(sim::Controller& controller, std::uint8_t command, const Bytes& payload) {
    const auto reply =
        controller.Answer(protocol::BuildFrame(command, protocol::DefaultAddress, payload));
    // A request without an answer gives empty data, so a comparison with expected bytes fails
    // instead of reading a missing reply.
    if (!reply)
        return {};
    // Drops the three bytes before the data and the one after it: a reply of 6 bytes leaves 2.
    return Bytes(reply->begin() + 3, reply->end() - 1);
}

sim::ControllerState WithKeys(int keyLength, int count, sim::KeyForm form,
                              std::uint8_t capacityCode = 6) {
    sim::ControllerState state;
    state.keys = sim::MakeKeyMemory(keyLength, count, form, capacityCode);
    return state;
}

// Only the middle value sets parity bits. With all 40 data bits 0 or all 1, each row of four and
// each column of ten has even parity, so those two cases check the layout alone.
TEST(SimKeyMemory, TransponderCodesAgreeWithTheTestsOwn) {
    for (const std::uint64_t data : {0x0000000000ull, 0x3C12345678ull, 0xFFFFFFFFFFull})
        EXPECT_EQ(sim::TransponderCode(data), testing::TransponderCode(data));
}

TEST(SimKeyMemory, StartingKeysAreValidCodesAndTheirV05FormConvertsBack) {
    MemoryBuffer buffer;
    for (int k = 1; k <= 50; ++k) {
        const auto v05 = sim::StartingKey(k, 8, sim::KeyForm::UpToV05);
        std::copy(v05.begin(), v05.end(), buffer.at(k).key.begin());
        buffer.at(k).status = v05[7];
        EXPECT_EQ(v05[7], 0xA0) << "the status stands in the top byte";
    }
    ASSERT_EQ(ConvertToV06(buffer), 50);
    for (int k = 1; k <= 50; ++k) {
        auto v06 = sim::StartingKey(k, 8, sim::KeyForm::AfterV06);
        EXPECT_EQ(FailedTransponderCheck(KeyCode(buffer.at(k))), QString()) << k;
        // The converted key is expected to carry the status 0xA0 in byte 7, so the generated key
        // gets the same byte before the comparison.
        v06[7] = 0xA0;
        EXPECT_TRUE(std::equal(v06.begin(), v06.end(), buffer.at(k).key.begin())) << k;
    }
    ASSERT_EQ(ConvertToV05(buffer), 50);
    for (int k = 1; k <= 50; ++k) {
        const auto v05 = sim::StartingKey(k, 8, sim::KeyForm::UpToV05);
        EXPECT_TRUE(std::equal(v05.begin(), v05.end(), buffer.at(k).key.begin())) << k;
    }
}

TEST(SimKeyMemory, KeyWordsAndInternalBytesAreReadAndWritten) {
    sim::Controller controller(WithKeys(16, 3, sim::KeyForm::AfterV06, 2));
    const auto key2 = sim::StartingKey(2, 16, sim::KeyForm::AfterV06);
    // The address travels high byte first. With 16-byte keys, key 2 starts at 16 (0x10), so
    // address 0x12 reads its bytes 2 and 3.
    EXPECT_EQ(Ask(controller, 0x10, {0x00, 0x12, 0x00}), (Bytes{key2[2], key2[3]}));
    // Address 0x0100 is 256, the start of key 17, so this write leaves the three starting keys as
    // they were.
    EXPECT_EQ(Ask(controller, 0xE1, {0x01, 0x00, 0xAB, 0xCD, 0x00}).size(), 2u);
    EXPECT_EQ(Ask(controller, 0x10, {0x01, 0x00, 0x00}), (Bytes{0xAB, 0xCD}));
    const auto key1 = sim::StartingKey(1, 16, sim::KeyForm::AfterV06);
    EXPECT_EQ(Ask(controller, 0x10, {0xFF, 0xFF, 0x00}), (Bytes{0x00, key1[0]}))
        << "the last byte's word wraps to address 0";

    EXPECT_EQ(Ask(controller, 0x00, {0x00}), (Bytes{0xA0, 0x00})) << "status of key 1";
    // Internal byte 1 serves both as the status of key 2 and as the place of the capacity code,
    // here 2; the stored key's status wins.
    EXPECT_EQ(Ask(controller, 0x00, {0x01}), (Bytes{0xA0, 0x00})) << "key 2 hides the capacity";
    EXPECT_EQ(Ask(controller, 0x00, {0x03}), (Bytes{0xFF, 0x00})) << "key 4 is free";
    Ask(controller, 0xF0, {0x03, 0x80, 0x00});
    EXPECT_EQ(controller.State().keys.internal[3], 0x80);
}

TEST(SimKeyMemory, CountsFollowTheStoredKeys) {
    sim::Controller kelvo(WithKeys(8, 5, sim::KeyForm::UpToV05, 0));
    // The reply holds all keys, then active keys, two bytes each with the high byte first.
    EXPECT_EQ(Ask(kelvo, 0x57, {0x00}), (Bytes{0, 5, 0, 5}));
    EXPECT_EQ(Ask(kelvo, 0x00, {0x01}), (Bytes{0x00, 0x00})) << "capacity code";
    // Key 2 covers addresses 8 to 15, so four zero words at 8, 10, 12 and 14 clear it.
    for (int w = 0; w < 4; ++w) // key 2 emptied
        Ask(kelvo, 0xE1, {0x00, static_cast<std::uint8_t>(8 + 2 * w), 0, 0, 0});
    // Key 4 starts at 24, so the word at 0x1E (30) is its bytes 6 and 7. The key still counts as
    // stored but no longer as active: 4 and 3.
    Ask(kelvo, 0xE1, {0x00, 0x1E, 0x12, 0x80, 0x00}); // key 4 barred: byte 7 is 80
    EXPECT_EQ(Ask(kelvo, 0x57, {0x00}), (Bytes{0, 4, 0, 3}));
    Ask(kelvo, 0xE1, {0x01, 0x00, 0x12, 0x34, 0x00}); // key 33: outside 16 keys, not counted
    EXPECT_EQ(Ask(kelvo, 0x57, {0x00}), (Bytes{0, 4, 0, 3}));

    sim::Controller tendu(WithKeys(16, 300, sim::KeyForm::AfterV06));
    EXPECT_EQ(Ask(tendu, 0x57, {0x00}), (Bytes{0x01, 0x2C, 0x01, 0x2C}));
    // Keys 256 apart share one internal byte: indexes 4 and 260 both lead to byte 4. One write
    // therefore takes two keys off the count, 300 to 298 (0x012A).
    Ask(tendu, 0xF0, {0x04, 0xFF, 0x00}); // frees keys 5 and 261
    EXPECT_EQ(Ask(tendu, 0x57, {0x00}), (Bytes{0x01, 0x2A, 0x01, 0x2A}));
}

TEST(SimKeyMemory, DumpListsTheInternalMemoryAndEveryKeyWithBytes) {
    const sim::KeyMemory memory = sim::MakeKeyMemory(8, 2, sim::KeyForm::AfterV06, 3);
    const std::string dump = sim::KeyDumpText(memory);
    // A match at position 0 means the dump starts with this text. The 03 is the capacity code in
    // internal byte 1, between free bytes of FF.
    EXPECT_EQ(dump.rfind("key-length 8\ninternal FF03FF", 0), 0u);
    const auto key2 = sim::StartingKey(2, 8, sim::KeyForm::AfterV06);
    // The line breaks on both sides make this match the whole line of key 2, not a part of another
    // one.
    EXPECT_NE(dump.find("\n2 " + protocol::BytesToHex(key2.data(), key2.size()) + "\n"),
              std::string::npos);
    EXPECT_EQ(dump.find("\n3 "), std::string::npos);
}

} // namespace
} // namespace zrt::keycopy
