/*
 * Turns the hex text of a reply into event records. The two parsers read their bytes through
 * ReplyDataByte, which checks sign and length, so a cut-off reply gives an empty result instead of
 * a partial record. ParseRecordHead takes the first three bytes of a record and ParseEventRecord
 * the seven after them, both counting from the same `first`.
 */
#include "events/core/EventRecord.h"

#include "protocol/FrameCodec.h"

#include <array>

namespace zrt::events {

namespace {

constexpr int HeaderChars = 6;

} // namespace

std::optional<std::uint8_t> ReplyDataByte(const std::string& replyHex, int k) {
    if (k < 0)
        return std::nullopt;
    const std::size_t at = HeaderChars + 2 * static_cast<std::size_t>(k);
    if (replyHex.size() < at + 2)
        return std::nullopt;
    return protocol::ParseHexPair(std::string_view(replyHex).substr(at, 2));
}

std::optional<RecordHead> ParseRecordHead(const std::string& replyHex, int first) {
    const auto high = ReplyDataByte(replyHex, first);
    const auto low = ReplyDataByte(replyHex, first + 1);
    const auto marker = ReplyDataByte(replyHex, first + 2);
    if (!high || !low || !marker)
        return std::nullopt;
    return RecordHead{*high, *low, *marker};
}

// Month and minutes straddle byte borders. Bytes 19 8A 52 3C give year 25 / 2 + 2000 = 2012, month
// 1 * 8 + 4 = 12, day 10, hours 10, minutes 2 * 8 + 1 = 17 and seconds 28 * 2 = 56.
EventStamp DecodeEventStamp(std::uint8_t byte3, std::uint8_t byte4, std::uint8_t byte5,
                            std::uint8_t byte6) {
    EventStamp stamp;
    stamp.year = byte3 / 2 + 2000;
    stamp.month = (byte3 & 1) * 8 + byte4 / 32;
    stamp.day = byte4 & 31;
    stamp.hours = byte5 / 8;
    stamp.minutes = (byte5 & 7) * 8 + byte6 / 32;
    stamp.seconds = (byte6 & 31) * 2;
    return stamp;
}

std::optional<EventRecord> ParseEventRecord(const std::string& replyHex, int first) {
    std::array<std::uint8_t, 7> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = ReplyDataByte(replyHex, first + 3 + static_cast<int>(i));
        if (!byte)
            return std::nullopt;
        bytes[i] = *byte;
    }
    EventRecord record;
    record.stamp = DecodeEventStamp(bytes[0], bytes[1], bytes[2], bytes[3]);
    const QDate date(record.stamp.year, record.stamp.month, record.stamp.day);
    const QTime time(record.stamp.hours, record.stamp.minutes, record.stamp.seconds);
    // The packed fields can hold month 0 or 62 seconds; `when` then stays invalid, but the record
    // is still returned.
    if (date.isValid() && time.isValid())
        record.when = QDateTime(date, time);
    // Reuses the two time bytes: 52 3C gives 82 * 256 + 60 = 21052.
    record.number = bytes[2] * 256 + bytes[3];
    record.code = bytes[4];
    record.key = static_cast<std::uint16_t>(bytes[5] << 8 | bytes[6]);
    return record;
}

} // namespace zrt::events
