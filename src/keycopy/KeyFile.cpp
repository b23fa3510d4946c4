#include "keycopy/KeyFile.h"

#include "keycopy/KeyCopyError.h"
#include "platform/CheckedWrite.h"
#include "platform/SystemReason.h"
#include "protocol/FrameCodec.h"

#include <QFile>
#include <array>
#include <optional>
#include <random>
#include <vector>

namespace zrt::keycopy {

namespace {

constexpr int LineBytes = 20; // R, S0 to S16, sum, xor
constexpr int SumIndex = 18;
constexpr int XorIndex = 19;

// The operands are promoted to int, so the cast is what drops the bits shifted above bit 7: 0x81
// rotated by 3 gives 0x0C.
std::uint8_t RotateLeft(std::uint8_t x, int bits) {
    return static_cast<std::uint8_t>((x << bits) | (x >> (8 - bits)));
}

std::uint8_t RotateRight(std::uint8_t x, int bits) {
    return static_cast<std::uint8_t>((x >> bits) | (x << (8 - bits)));
}

using LineBytesArray = std::array<std::uint8_t, LineBytes>;

// The sum (modulo 256) and the xor cover bytes 0 to 17, the random byte included and the check
// bytes left out, so running it again on a filled line gives the same result.
void SetChecks(LineBytesArray& line) {
    std::uint8_t sum = 0;
    std::uint8_t xorValue = 0;
    for (int i = 0; i < SumIndex; ++i) {
        sum = static_cast<std::uint8_t>(sum + line[i]);
        xorValue ^= line[i];
    }
    line[SumIndex] = sum;
    line[XorIndex] = xorValue;
}

LineBytesArray EncodeLine(const KeyRecord& record, std::uint8_t random) {
    LineBytesArray line{};
    line[0] = random;
    line[1] = ScrambleByte(record.status, random);
    // Each key byte is scrambled with the already scrambled byte before it, so the loop must run
    // upwards.
    for (int j = 0; j < 16; ++j)
        line[2 + j] = ScrambleByte(record.key[j], line[1 + j]);
    SetChecks(line);
    return line;
}

struct KeyLine {
    int position = 0;
    LineBytesArray bytes{};
};

// Digits only, so that a sign as in "+5", which toLongLong would accept, is refused.
bool IsDecimal(const QByteArray& text) {
    if (text.isEmpty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::optional<KeyLine> ParseKeyLine(const QByteArray& line) {
    const int semicolon = line.indexOf(';');
    if (semicolon < 0)
        return std::nullopt;
    const QByteArray positionText = line.left(semicolon);
    const QByteArray rest = line.mid(semicolon + 1);
    if (!IsDecimal(positionText) || rest.size() != 2 * LineBytes)
        return std::nullopt;
    bool isNumber = false;
    // The range is checked on the 64-bit value before it is narrowed to int; a number too long
    // even for 64 bits clears isNumber.
    const long long position = positionText.toLongLong(&isNumber);
    if (!isNumber || !MemoryBuffer::IsPosition(position))
        return std::nullopt;
    KeyLine parsed;
    parsed.position = static_cast<int>(position);
    const auto bytes = protocol::HexToBytes(std::string_view(rest.constData(), rest.size()));
    if (!bytes)
        return std::nullopt;
    std::copy(bytes->begin(), bytes->end(), parsed.bytes.begin());
    return parsed;
}

bool ChecksMatch(const LineBytesArray& bytes) {
    LineBytesArray recomputed = bytes;
    SetChecks(recomputed);
    return recomputed == bytes;
}

KeyRecord DecodeLine(const LineBytesArray& s, bool scrambled) {
    KeyRecord record;
    if (!scrambled) {
        record.status = s[1];
        for (int j = 0; j < 16; ++j)
            record.key[j] = s[2 + j];
        return record;
    }
    // Each byte is undone with its stored predecessor, still scrambled, so no decoded byte is
    // needed for the next one.
    record.status = UnscrambleByte(s[1], s[0]);
    for (int j = 0; j < 16; ++j)
        record.key[j] = UnscrambleByte(s[2 + j], s[1 + j]);
    return record;
}

// Version from the header: the two characters after a leading "V", read as hex; 0 for a file
// without the "V". Nothing when the two characters are not hex.
std::optional<int> FileVersion(const QByteArray& header) {
    if (!header.startsWith('V'))
        return 0;
    const auto version = protocol::ParseHexPair(
        std::string_view(header.constData() + 1, std::min<qsizetype>(2, header.size() - 1)));
    if (!version)
        return std::nullopt;
    return *version;
}

std::vector<QByteArray> SplitLines(const QByteArray& content) {
    std::vector<QByteArray> lines;
    for (QByteArray line : content.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines.push_back(line);
    }
    // A final line end does not start another line.
    if (!lines.empty() && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

} // namespace

// With x = 0x01 and k = 0x10, 0x08 xor 0x80 xor 0x5A gives 0xD2. UnscrambleByte takes the same two
// values out again, leaving 0x08, and rotates that back to 0x01.
std::uint8_t ScrambleByte(std::uint8_t x, std::uint8_t k) {
    return static_cast<std::uint8_t>(RotateLeft(x, ScrambleRotateLeft) ^
                                     RotateRight(k, ScrambleRotateRight) ^ ScrambleMask);
}

std::uint8_t UnscrambleByte(std::uint8_t y, std::uint8_t k) {
    return RotateRight(
        static_cast<std::uint8_t>(y ^ RotateRight(k, ScrambleRotateRight) ^ ScrambleMask),
        ScrambleRotateLeft);
}

RandomByteSource ClockSeededRandomBytes() {
    // std::function needs a copyable callable, so the generator is held by a shared pointer;
    // copies of the source then draw from one common sequence.
    auto generator = std::make_shared<std::mt19937>(std::random_device{}());
    return [generator] {
        std::uniform_int_distribution<int> distribution(0, 254);
        return static_cast<std::uint8_t>(distribution(*generator));
    };
}

QByteArray WriteKeyFile(const MemoryBuffer& buffer, const RandomByteSource& randomByte) {
    QByteArray content;
    content += KeyFileHeader;
    content += "\r\n";
    content += KeyFileColumns;
    content += "\r\n";
    for (int position = 1; position <= MemoryBuffer::Positions; ++position) {
        const KeyRecord& record = buffer.at(position);
        // Status 0 marks a free position. It gets no line, so loading the file later leaves that
        // position of the buffer as it is.
        if (record.status == 0)
            continue;
        const LineBytesArray line = EncodeLine(record, randomByte());
        content += QByteArray::number(position);
        content += ';';
        content += QByteArray::fromStdString(protocol::BytesToHex(line.data(), line.size()));
        content += "\r\n";
    }
    return content;
}

bool ReadKeyFile(const QByteArray& content, MemoryBuffer& buffer) {
    const std::vector<QByteArray> lines = SplitLines(content);
    // An empty file counts as version 0 without keys and loads successfully, leaving the buffer
    // unchanged.
    const auto version = lines.empty() ? std::optional<int>(0) : FileVersion(lines.front());
    if (!version) {
        buffer.Clear();
        return false;
    }
    std::optional<bool> scrambled;
    if (*version >= ScrambledFromVersion)
        scrambled = true;

    // Decoded first and stored only when the whole file is sound, so a failure cannot leave a
    // part of the file behind; the buffer is cleared in that case anyway.
    std::vector<std::pair<int, KeyRecord>> decoded;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const auto line = ParseKeyLine(lines[i]);
        if (!line || !ChecksMatch(line->bytes)) {
            buffer.Clear();
            return false;
        }
        // Below version 0x13 the first key line decides for the whole file; later lines follow its
        // result.
        if (!scrambled)
            scrambled = line->bytes[1] != line->bytes[9]; // status equals key byte 7: plain
        decoded.emplace_back(line->position, DecodeLine(line->bytes, *scrambled));
    }
    // A position listed twice keeps the later line, and positions not listed keep their old
    // record.
    for (const auto& [position, record] : decoded)
        buffer.at(position) = record;
    return true;
}

void SaveKeyFile(const QString& path, const MemoryBuffer& buffer) {
    const QByteArray content = WriteKeyFile(buffer, ClockSeededRandomBytes());
    if (const auto failure = platform::ReplaceFile(path, content))
        throw KeyCopyError(
            QStringLiteral("Файлът „%1“ не може да бъде записан: %2").arg(path, failure->Reason()));
}

void LoadKeyFile(const QString& path, MemoryBuffer& buffer) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KeyCopyError(QStringLiteral("Файлът „%1“ не може да бъде отворен: %2")
                               .arg(path, platform::ReadFailureReason(file)));
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw KeyCopyError(QStringLiteral("Файлът „%1“ не може да бъде прочетен: %2")
                               .arg(path, platform::ReadFailureReason(file)));
    if (!ReadKeyFile(content, buffer))
        throw KeyCopyError(KeyFileErrorText);
}

} // namespace zrt::keycopy
