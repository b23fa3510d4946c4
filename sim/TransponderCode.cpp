#include "TransponderCode.h"

namespace zrt::sim {

namespace {

constexpr int HeaderBits = 9;
constexpr int Rows = 10;
constexpr int Columns = 4;
constexpr std::uint64_t TopByte = 0xFFull << 56;

} // namespace

std::uint64_t TransponderCode(std::uint64_t data40) {
    std::uint64_t code = 0;
    int next = 63;
    const auto send = [&](unsigned bit) { code |= static_cast<std::uint64_t>(bit & 1u) << next--; };
    for (int i = 0; i < HeaderBits; ++i)
        send(1);
    unsigned columnParity[Columns] = {};
    for (int row = 0; row < Rows; ++row) {
        unsigned rowParity = 0;
        for (int column = 0; column < Columns; ++column) {
            const auto bit = static_cast<unsigned>(data40 >> (39 - (Columns * row + column))) & 1u;
            send(bit);
            rowParity ^= bit;
            columnParity[column] ^= bit;
        }
        send(rowParity);
    }
    for (const unsigned parity : columnParity)
        send(parity);
    send(0);
    return code;
}

std::uint64_t UpToV05Form(std::uint64_t transponderCode, std::uint8_t status) {
    // The header's eight unchanged levels encode as the zeros of bits 62..55; one rotation to the
    // left puts them on top, where the status then takes their place.
    const std::uint64_t encoded = transponderCode ^ (transponderCode >> 1);
    const std::uint64_t rotated = (encoded << 1) | (encoded >> 63);
    return (rotated & ~TopByte) | (static_cast<std::uint64_t>(status) << 56);
}

} // namespace zrt::sim
