// The controller's frame layout: request and reply frames, their check nibble and sum byte,
// the ping frame, and the hex text form in which the programs hold frames and replies.
// Pure functions, shared by ZRT_ZEVE, keycopy and the simulator.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zrt::protocol {

using Bytes = std::vector<std::uint8_t>;
using Address = std::array<std::uint8_t, 2>;

inline constexpr Address DefaultAddress{0xA5, 0xA5};
inline constexpr std::array<std::uint8_t, 4> PingFrame{0xA5, 0xA5, 0x00, 0xB6};
inline constexpr std::array<std::uint8_t, 4> PingAnswer{0x55, 0xA5, 0x0F, 0xF7};

// Length count of a request: L / 2 rounded half to even, as the controller's firmware expects.
int RequestLengthCount(std::size_t commandAndPayloadLength);

// Request frame: address, header, command, payload, sum. Longer payloads are not refused; only
// the low four bits of the count travel.
Bytes BuildFrame(std::uint8_t command, Address address, const Bytes& payload);

// Header byte from the first three bytes of a frame whose byte 2 holds the count in its low nibble.
std::uint8_t HeaderCheck(const std::uint8_t* firstThree);

// The byte that makes the sum of the first n bytes plus itself 0 modulo 256.
std::uint8_t SumCheck(const std::uint8_t* buffer, std::size_t n);

// Reply frame as the controller sends it: first address byte with its high nibble inverted, the
// second address byte, header with m = data.size() / 2, the data, the sum. An odd data length is
// padded with one 00 byte, since the reply carries whole words.
Bytes BuildReplyFrame(Address address, const Bytes& data);

std::string BytesToHex(const std::uint8_t* buffer, std::size_t n);
std::string BytesToHex(const Bytes& bytes);
std::string TextToHex(std::string_view raw);

// Parses two hex characters into a byte; nothing when they are not a hex pair.
std::optional<std::uint8_t> ParseHexPair(std::string_view pair);

// Parses a whole hex text (even length, no separators) into bytes; nothing when malformed.
std::optional<Bytes> HexToBytes(std::string_view hex);

// Reply data byte k of a reply held as hex text: characters 6 + 2k and 7 + 2k. Nothing when the
// text is too short or the pair is not hex, so a short reply is never read past its end.
std::optional<std::uint8_t> ReplyDataByte(std::string_view replyHex, int k);

} // namespace zrt::protocol
