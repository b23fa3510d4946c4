#include "keycopy/KeyConversion.h"

#include "keycopy/KeyCopyError.h"

#include <optional>

namespace zrt::keycopy {

namespace {

// Stream layout: header at 0 to 8, ten rows of four data bits and a parity bit at 9 to 58, column
// parities at 59 to 62, stop bit at 63.
constexpr int HeaderBits = 9;
constexpr int Rows = 10;
constexpr int Columns = 4;
constexpr int ColumnParityStart = 59;
constexpr int StopBit = 63;
constexpr std::uint64_t TopByte = 0xFFull << 56;
constexpr int LongestSearchRotation = 62;

// Stream bit s is the s-th bit sent, s = 0 being bit 63 of the code.
int StreamBit(std::uint64_t code, int s) {
    return static_cast<int>((code >> (63 - s)) & 1);
}

int RowStart(int row) {
    return HeaderBits + 5 * row;
}

std::uint64_t WithTopByte(std::uint64_t code, std::uint8_t value) {
    return (code & ~TopByte) | (static_cast<std::uint64_t>(value) << 56);
}

// The message start is the failed check's name and a space, or nothing.
QString CorrectnessError(const QString& start, int position) {
    return start + QStringLiteral("Проблем с коректноста на ключ N ") + QString::number(position) +
           QStringLiteral(" или ключовете се вече преобразувани!");
}

// The after-V06 code hidden in an up-to-V05 code, searched over the rotations that put a 1 on top.
std::optional<std::uint64_t> RecoverTransponderCode(std::uint64_t v05Code) {
    // The status took the place of zeros in the gap, so clearing the byte restores them. If the
    // encoded code was rotated left by one, its leading 1 now sits at bit 0, and k = 1 brings it
    // back to the top.
    const std::uint64_t withoutStatus = WithTopByte(v05Code, 0);
    for (int k = 1; k <= LongestSearchRotation; ++k) {
        const std::uint64_t rotated = RotateRight(withoutStatus, k);
        if (StreamBit(rotated, 0) == 0)
            continue;
        const std::uint64_t candidate = Integrate(rotated);
        if ((candidate & TopByte) == TopByte && FailedTransponderCheck(candidate).isEmpty())
            return candidate;
    }
    return std::nullopt;
}

template <typename ConvertOne> int ConvertOccupied(MemoryBuffer& buffer, ConvertOne convert) {
    int count = 0;
    for (int position = 1; position <= MemoryBuffer::Positions; ++position) {
        KeyRecord& record = buffer.at(position);
        if (record.status == 0)
            continue;
        convert(record, position);
        ++count;
    }
    return count;
}

} // namespace

std::uint64_t KeyCode(const KeyRecord& record) {
    std::uint64_t code = 0;
    for (int j = 7; j >= 0; --j)
        code = (code << 8) | record.key[j];
    return code;
}

void SetKeyCode(KeyRecord& record, std::uint64_t code) {
    for (int j = 0; j < 8; ++j)
        record.key[j] = static_cast<std::uint8_t>(code >> (8 * j));
}

QString FailedTransponderCheck(std::uint64_t code) {
    for (int row = 0; row < Rows; ++row) {
        int ones = 0;
        for (int s = RowStart(row); s < RowStart(row) + 5; ++s)
            ones += StreamBit(code, s);
        if (ones % 2 != 0)
            return QString::number(row + 1);
    }
    for (int column = 0; column < Columns; ++column) {
        // Column 0 pairs stream bit 59 with bits 9, 14 and so on up to 54; the number of ones must
        // be even.
        int ones = StreamBit(code, ColumnParityStart + column);
        for (int row = 0; row < Rows; ++row)
            ones += StreamBit(code, RowStart(row) + column);
        if (ones % 2 != 0)
            return QStringLiteral("Z") + QString::number(column + 1);
    }
    if (StreamBit(code, StopBit) != 0)
        return QStringLiteral("End");
    return {};
}

std::uint64_t DifferentialEncode(std::uint64_t code) {
    return code ^ (code >> 1);
}

// Undoes DifferentialEncode(): the shifts 1, 2, 4 and so on up to 32 double the span folded into
// each bit. A top nibble of 1000 becomes 1100 after the first step and 1111 after the second.
std::uint64_t Integrate(std::uint64_t code) {
    // Each bit becomes the xor of itself and every bit above it.
    for (int shift = 1; shift < 64; shift *= 2)
        code ^= code >> shift;
    return code;
}

int AlignmentRotation(std::uint64_t encoded) {
    constexpr int ShortestGap = 8;
    int runStart = -1;
    for (int bit = 62; bit >= 0; --bit) {
        const bool one = ((encoded >> bit) & 1) != 0;
        if (!one) {
            if (runStart < 0)
                runStart = bit;
            continue;
        }
        // Nine header ones encode to a 1 at bit 63 and zeros at 62 to 55. With the next 1 at bit
        // 54, 62 - 54 = 8 reaches the limit and the result is 63 - 62 = 1. A run that goes down to
        // bit 0 without meeting a 1 is not counted.
        if (runStart >= 0 && runStart - bit >= ShortestGap)
            return 63 - runStart;
        runStart = -1;
    }
    return 0;
}

std::uint64_t RotateLeft(std::uint64_t code, int bits) {
    bits &= 63;
    // Shifting a 64-bit value by 64 is undefined in C++, so a rotation by 0 returns the code
    // directly.
    return bits == 0 ? code : (code << bits) | (code >> (64 - bits));
}

std::uint64_t RotateRight(std::uint64_t code, int bits) {
    return RotateLeft(code, 64 - (bits & 63));
}

int ConvertToV05(MemoryBuffer& buffer) {
    return ConvertOccupied(buffer, [](KeyRecord& record, int position) {
        const std::uint64_t code = KeyCode(record);
        const QString failed = FailedTransponderCheck(code);
        if (!failed.isEmpty())
            throw KeyCopyError(CorrectnessError(failed + QLatin1Char(' '), position));
        const std::uint64_t encoded = DifferentialEncode(WithTopByte(code, 0xFF));
        const std::uint64_t aligned = RotateLeft(encoded, AlignmentRotation(encoded));
        // The status lands in key byte 7. Storing comes last, so a record whose check raised is
        // untouched.
        SetKeyCode(record, WithTopByte(aligned, record.status));
    });
}

int ConvertToV06(MemoryBuffer& buffer) {
    return ConvertOccupied(buffer, [](KeyRecord& record, int position) {
        const auto code = RecoverTransponderCode(KeyCode(record));
        if (!code)
            throw KeyCopyError(CorrectnessError(QString(), position));
        SetKeyCode(record, WithTopByte(*code, record.status));
    });
}

QString ConvertedToV05Text(int count) {
    return QStringLiteral("Успешенo преобразувани към V05 - ") + QString::number(count) +
           QStringLiteral(" ключа!");
}

QString ConvertedToV06Text(int count) {
    return QStringLiteral("Успешенo преобразувани V06 - ") + QString::number(count) +
           QStringLiteral(" ключа!");
}

} // namespace zrt::keycopy
