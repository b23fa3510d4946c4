#include "keycopy/KeyConversion.h"
#include "TransponderCodes.h"
#include "keycopy/KeyCopyError.h"

#include "RaisedText.h"

#include <gtest/gtest.h>

namespace zrt::keycopy {
namespace {

using testing::RaisedText;

using testing::StreamBitMask;
using testing::TransponderCode;

const std::uint64_t SampleData[] = {0x0000000000ull, 0x01A2B3C4D5ull, 0xFFFFFFFFFFull,
                                    0x8000000001ull, 0x0F0F0F0F0Full, 0x1234567890ull};

// The status must not be 0 for the record to be converted. Key bytes 8 to 15 get the values 0x48
// to 0x4F, so that a conversion touching them shows up in a comparison.
KeyRecord RecordWithCode(std::uint64_t code, std::uint8_t status) {
    KeyRecord record;
    SetKeyCode(record, code);
    record.status = status;
    for (int j = 8; j < 16; ++j)
        record.key[j] = static_cast<std::uint8_t>(0x40 + j);
    return record;
}

// Replaces bits 56 to 63, the byte stored in key[7], and leaves the other 56 bits as they are.
std::uint64_t WithTop(std::uint64_t code, std::uint8_t top) {
    return (code & ~(0xFFull << 56)) | (static_cast<std::uint64_t>(top) << 56);
}

TEST(KeyConversion, KeyCodeTakesKeyByteSevenAsTheTopByte) {
    KeyRecord record;
    for (int j = 0; j < 8; ++j)
        record.key[j] = static_cast<std::uint8_t>(j + 1);
    EXPECT_EQ(KeyCode(record), 0x0807060504030201ull);
}

TEST(KeyConversion, SampleCodesPassEveryCheck) {
    for (const std::uint64_t data : SampleData)
        EXPECT_EQ(FailedTransponderCheck(TransponderCode(data)), QString()) << std::hex << data;
}

TEST(KeyConversion, RoundTripGivesTheCodeBackWithTheStatusOnTop) {
    MemoryBuffer buffer;
    int position = 1;
    for (const std::uint64_t data : SampleData) {
        const std::uint64_t code = TransponderCode(data);
        // The first copy has the code's own top byte as its status, so the round trip restores it
        // exactly. The second has 0xA0, which replaces the top byte for good. Six samples stored
        // twice make the 12 conversions expected below.
        buffer.at(position) = RecordWithCode(code, static_cast<std::uint8_t>(code >> 56));
        buffer.at(position + 500) = RecordWithCode(code, 0xA0);
        ++position;
    }
    const MemoryBuffer original = buffer;

    EXPECT_EQ(ConvertToV05(buffer), 12);
    for (int p = 1; p < position; ++p) {
        EXPECT_NE(KeyCode(buffer.at(p)), KeyCode(original.at(p)));
        EXPECT_EQ(buffer.at(p + 500).key[7], 0xA0) << "the status sits in the top byte";
    }
    EXPECT_EQ(ConvertToV06(buffer), 12);
    for (int p = 1; p < position; ++p) {
        EXPECT_EQ(buffer.at(p), original.at(p)) << p;
        // Only the lower 56 bits come back here, because the original top byte was overwritten by
        // the status on the way to V05.
        EXPECT_EQ(KeyCode(buffer.at(p + 500)), WithTop(KeyCode(original.at(p + 500)), 0xA0));
        EXPECT_EQ(buffer.at(p + 500).status, 0xA0);
    }
}

TEST(KeyConversion, UpToV05FormIsTheEncodedCodeRotatedByItsHeaderGap) {
    const std::uint64_t code = TransponderCode(0x01A2B3C4D5ull);
    MemoryBuffer buffer;
    buffer.at(7) = RecordWithCode(code, 0x33);
    ConvertToV05(buffer);
    // For this code the run of zeros in the encoded form starts at bit 62, one below the top, so a
    // rotation by 1 brings it to the top before the status is written over it.
    const std::uint64_t encoded = DifferentialEncode(code);
    EXPECT_EQ(KeyCode(buffer.at(7)), WithTop(RotateLeft(encoded, 1), 0x33));
    EXPECT_EQ(buffer.at(7).key[8], 0x48) << "key bytes 8 to 15 are left alone";
}

TEST(KeyConversion, AlignmentTakesTheFirstRunLongerThanSevenBits) {
    struct Case {
        std::uint64_t encoded;
        int rotation;
    };
    // The rotation is the distance of the run's first zero from bit 63: a run starting at bit 54
    // gives 63 - 54 = 9. When no run qualifies the result is 0, the same as for no shift.
    const Case cases[] = {
        {0x8000000000000000ull, 0}, // a run that reaches bit 0 without a 1 does not count
        {0x8000000000000001ull, 1}, // the same run ended by bit 0
        {0x8040000000000000ull, 1}, // bits 62..55 zero, ended by bit 54
        {0x80FF7FFFFFFFFFFFull, 0}, // only seven zeros
        {0xFF80010000000000ull, 9}, // 14 zeros from bit 54
        {0x8020000100000000ull, 1}, // a later, longer run does not win
        {0xFFFFFFFFFFFFFFFFull, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlignmentRotation(c.encoded), c.rotation) << std::hex << c.encoded;
}

TEST(KeyConversion, DifferentialEncodingAndIntegrationUndoEachOther) {
    for (const std::uint64_t data : SampleData) {
        const std::uint64_t code = TransponderCode(data);
        EXPECT_EQ(Integrate(DifferentialEncode(code)), code);
    }
    // Each bit is combined by XOR with the one above it, and the top bit is kept: binary 1100 XOR
    // 0110 gives 1010, which is 0xC turned into 0xA.
    EXPECT_EQ(DifferentialEncode(0xC000000000000000ull), 0xA000000000000000ull);
}

// Every failure message, in the order the checks run.
TEST(KeyConversion, EveryFailureNamesItsCheckAndPosition) {
    const std::uint64_t good = TransponderCode(0x01A2B3C4D5ull);
    struct Case {
        std::uint64_t code;
        QString start;
    };
    std::vector<Case> cases;
    // Stream bits count from the top of the code. After nine header bits come ten rows of four
    // data bits and a parity bit, so the parity of row 0 is bit 9 + 4 = 13 and that of row 9 is
    // bit 58.
    for (int row = 0; row < 10; ++row)
        cases.push_back({good ^ StreamBitMask(13 + 5 * row), QString::number(row + 1) + ' '});
    // Flips data bit 9 + 15 + 2 = 26, in the fourth row. This breaks the parity of its column as
    // well, but the rows are checked first, so the message names row 4.
    cases.push_back({good ^ StreamBitMask(9 + 5 * 3 + 2), QStringLiteral("4 ")});
    for (int column = 0; column < 4; ++column)
        cases.push_back(
            {good ^ StreamBitMask(59 + column), QStringLiteral("Z%1 ").arg(column + 1)});
    // Bit 63 of the stream is the code's lowest bit and has to be 0.
    cases.push_back({good ^ StreamBitMask(63), QStringLiteral("End ")});

    for (const Case& c : cases) {
        MemoryBuffer buffer;
        buffer.at(12) = RecordWithCode(c.code, 0xFF);
        EXPECT_EQ(RaisedText([&] { ConvertToV05(buffer); }),
                  c.start + QStringLiteral("Проблем с коректноста на ключ N 12 или ключовете се "
                                           "вече преобразувани!"));
        EXPECT_EQ(KeyCode(buffer.at(12)), c.code) << "a failing position stays as it was";
    }

    MemoryBuffer notConvertible;
    // The status 0xA0 makes the position count as used. In this direction the message carries no
    // check name in front.
    notConvertible.at(5) = RecordWithCode(0x0000000000000000ull, 0xA0);
    EXPECT_EQ(RaisedText([&] { ConvertToV06(notConvertible); }),
              QStringLiteral("Проблем с коректноста на ключ N 5 или ключовете се вече "
                             "преобразувани!"));
}

TEST(KeyConversion, StopsAtTheFirstFailingPosition) {
    MemoryBuffer buffer;
    buffer.at(1) = RecordWithCode(TransponderCode(0x1111111111ull), 0xFF);
    // Setting the lowest bit breaks only the end bit, so the rows and columns still pass and the
    // message starts with "End".
    buffer.at(3) = RecordWithCode(TransponderCode(0x2222222222ull) | 1, 0xFF);
    buffer.at(5) = RecordWithCode(TransponderCode(0x3333333333ull), 0xFF);
    const MemoryBuffer before = buffer;

    EXPECT_TRUE(RaisedText([&] { ConvertToV05(buffer); }).startsWith(QStringLiteral("End ")));
    // Position 1 was converted before the error at 3 and is not rolled back, while position 5 was
    // not reached.
    EXPECT_NE(buffer.at(1), before.at(1));
    EXPECT_EQ(buffer.at(3), before.at(3));
    EXPECT_EQ(buffer.at(5), before.at(5));
}

TEST(KeyConversion, SecondConversionToV05IsRefused) {
    MemoryBuffer buffer;
    for (int p = 1; p <= 3; ++p)
        buffer.at(p) = RecordWithCode(TransponderCode(SampleData[p]), 0xA0);
    ConvertToV05(buffer);
    const MemoryBuffer once = buffer;
    // The codes are already encoded and no longer pass the checks. The refusal comes at position
    // 1, before anything is written, so the whole buffer stays as the first conversion left it.
    EXPECT_TRUE(RaisedText([&] { ConvertToV05(buffer); }).contains(QStringLiteral("ключ N 1 ")));
    EXPECT_EQ(buffer, once);
}

TEST(KeyConversion, EmptyBufferConvertsNothing) {
    MemoryBuffer buffer;
    buffer.at(9).key.fill(0x77); // status 0: free, never looked at
    EXPECT_EQ(ConvertToV05(buffer), 0);
    EXPECT_EQ(ConvertToV06(buffer), 0);
    EXPECT_EQ(ConvertedToV05Text(0), QStringLiteral("Успешенo преобразувани към V05 - 0 ключа!"));
    EXPECT_EQ(ConvertedToV06Text(3), QStringLiteral("Успешенo преобразувани V06 - 3 ключа!"));
}

} // namespace
} // namespace zrt::keycopy
