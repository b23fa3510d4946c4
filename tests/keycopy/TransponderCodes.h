// EM4100-family transponder codes for the tests: the 64-bit code of 40 data bits with its
// header, row and column parities and stop bit, key byte 7 the most significant byte.
#pragma once

#include <cstdint>

namespace zrt::keycopy::testing {

inline std::uint64_t TransponderCode(std::uint64_t data40) {
    std::uint64_t code = 0;
    int s = 0;
    const auto put = [&](int bit) { code |= static_cast<std::uint64_t>(bit & 1) << (63 - s++); };
    for (int i = 0; i < 9; ++i)
        put(1);
    int columns[4] = {0, 0, 0, 0};
    for (int row = 0; row < 10; ++row) {
        const int nibble = static_cast<int>((data40 >> (36 - 4 * row)) & 0xF);
        int parity = 0;
        for (int c = 0; c < 4; ++c) {
            const int bit = (nibble >> (3 - c)) & 1;
            put(bit);
            parity ^= bit;
            columns[c] ^= bit;
        }
        put(parity);
    }
    for (const int column : columns)
        put(column);
    put(0);
    return code;
}

// Stream bit s (s = 0 the first bit sent) as a mask on the code.
constexpr std::uint64_t StreamBitMask(int s) {
    return 1ull << (63 - s);
}

} // namespace zrt::keycopy::testing
