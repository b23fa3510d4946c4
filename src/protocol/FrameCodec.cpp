#include "protocol/FrameCodec.h"
#include "protocol/CommandCodes.h"

namespace zrt::protocol {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

std::uint8_t NibbleXor(std::uint8_t byte) {
    return (byte >> 4) ^ (byte & 0x0F);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

// An odd length falls halfway between two counts and goes to the even one: 5 gives 2, 7 gives 4.
int RequestLengthCount(std::size_t commandAndPayloadLength) {
    const auto half = static_cast<int>(commandAndPayloadLength / 2);
    if (commandAndPayloadLength % 2 == 0)
        return half;
    return half % 2 == 0 ? half : half + 1;
}

// The count moves to the high nibble and the check fills the low one. For A5 A5 02 the address
// nibbles cancel out (F ^ F), leaving check 2 and header 22.
std::uint8_t HeaderCheck(const std::uint8_t* firstThree) {
    const std::uint8_t count = firstThree[2] & 0x0F;
    const std::uint8_t check = NibbleXor(firstThree[0]) ^ NibbleXor(firstThree[1]) ^ count;
    return static_cast<std::uint8_t>(count << 4) | check;
}

std::uint8_t SumCheck(const std::uint8_t* buffer, std::size_t n) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += buffer[i];
    // The outer modulo turns 256 into 0 when the sum is already a multiple of 256. For A5 A5 00
    // the sum is 330, so 256 - 74 gives B6.
    return static_cast<std::uint8_t>((256 - sum % 256) % 256);
}

Bytes BuildFrame(std::uint8_t command, Address address, const Bytes& payload) {
    const std::size_t length = 1 + payload.size();
    Bytes frame;
    frame.reserve(length + 4);
    frame.push_back(address[0]);
    frame.push_back(address[1]);
    frame.push_back(static_cast<std::uint8_t>(RequestLengthCount(length) & 0xFF));
    frame.push_back(command);
    for (const std::uint8_t byte : payload)
        frame.push_back(byte);
    frame[2] = HeaderCheck(frame.data());
    frame.push_back(SumCheck(frame.data(), frame.size()));
    return frame;
}

Bytes BuildReplyFrame(Address address, const Bytes& data) {
    Bytes words = data;
    if (words.size() % 2 != 0)
        words.push_back(0x00);
    const auto count = static_cast<std::uint8_t>((words.size() / 2) & 0x0F);
    Bytes frame;
    frame.reserve(words.size() + 4);
    frame.push_back(ReplyAddressByte(address[0]));
    frame.push_back(address[1]);
    frame.push_back(count);
    frame[2] = HeaderCheck(frame.data());
    for (const std::uint8_t byte : words)
        frame.push_back(byte);
    frame.push_back(SumCheck(frame.data(), frame.size()));
    return frame;
}

std::string BytesToHex(const std::uint8_t* buffer, std::size_t n) {
    std::string text;
    text.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        text.push_back(HexDigits[buffer[i] >> 4]);
        text.push_back(HexDigits[buffer[i] & 0x0F]);
    }
    return text;
}

std::string BytesToHex(const Bytes& bytes) {
    return BytesToHex(bytes.data(), bytes.size());
}

std::string TextToHex(std::string_view raw) {
    return BytesToHex(reinterpret_cast<const std::uint8_t*>(raw.data()), raw.size());
}

std::optional<std::uint8_t> ParseHexPair(std::string_view pair) {
    if (pair.size() != 2)
        return std::nullopt;
    const int high = HexValue(pair[0]);
    const int low = HexValue(pair[1]);
    if (high < 0 || low < 0)
        return std::nullopt;
    return static_cast<std::uint8_t>(high * 16 + low);
}

// One bad pair rejects the whole text; an empty text gives an empty list, not a failure.
std::optional<Bytes> HexToBytes(std::string_view hex) {
    if (hex.size() % 2 != 0)
        return std::nullopt;
    Bytes bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const auto byte = ParseHexPair(hex.substr(i, 2));
        if (!byte)
            return std::nullopt;
        bytes.push_back(*byte);
    }
    return bytes;
}

std::optional<std::uint8_t> ReplyDataByte(std::string_view replyHex, int k) {
    // Tested before the cast, where a negative k would wrap to a huge offset.
    if (k < 0)
        return std::nullopt;
    // Two address bytes and the header take the first six characters. The sum byte is not set
    // apart: in "55A50FF7", k = 0 returns F7.
    const std::size_t at = 6 + 2 * static_cast<std::size_t>(k);
    if (at + 2 > replyHex.size())
        return std::nullopt;
    return ParseHexPair(replyHex.substr(at, 2));
}

} // namespace zrt::protocol
