#include "config/core/ClockRecord.h"

#include "link/core/ReplyDecoder.h"

#include <array>

namespace zrt::config {

namespace {

// Reply data bytes 1 to 7 hold the record.
constexpr int RecordStart = 1;
constexpr int ReplyDataBytes = 8;

} // namespace

int ControllerDayOfWeek(const QDate& date) {
    // Qt counts from Monday = 1 to Sunday = 7.
    return date.dayOfWeek() % 7 + 1;
}

protocol::Bytes ClockRecordOf(const ClockValue& value) {
    const auto byte = [](int number) { return static_cast<std::uint8_t>(number & 0xFF); };
    return {byte(value.date.year() - FirstClockYear),
            byte(value.date.month()),
            byte(value.date.day()),
            byte(ControllerDayOfWeek(value.date)),
            byte(value.time.hour()),
            byte(value.time.minute()),
            byte(value.time.second())};
}

std::optional<ClockValue> DecodeClockReply(std::string_view replyHex) {
    if (link::ReplyDataByteCount(std::string(replyHex)) < ReplyDataBytes)
        return std::nullopt;
    std::array<int, ReplyDataBytes> data{};
    for (int k = 0; k < ReplyDataBytes; ++k) {
        const std::optional<std::uint8_t> byte = protocol::ReplyDataByte(replyHex, k);
        if (!byte)
            return std::nullopt;
        data[static_cast<std::size_t>(k)] = *byte;
    }
    const int* record = data.data() + RecordStart;
    const QDate date(FirstClockYear + record[0], record[1], record[2]);
    const QTime time(record[4], record[5], record[6]);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return ClockValue{date, time};
}

} // namespace zrt::config
