// An event record of the controller's memory, ten bytes as they arrive in a reply to 31 or 32:
// address (2), marker A5, the date and time packed as FAT date and time words with the year
// counted from 2000 (4), event code, key identifier (2). Pure functions over the reply's hex text.
#pragma once

#include <QDateTime>
#include <cstdint>
#include <optional>
#include <string>

namespace zrt::events {

inline constexpr int RecordBytes = 10;
inline constexpr std::uint8_t EventMarker = 0xA5;

// Reply data byte k (from 0) of a reply in hex text: the pair at characters 6 + 2k and 7 + 2k.
// Nothing when the text is too short or the pair is not hexadecimal.
std::optional<std::uint8_t> ReplyDataByte(const std::string& replyHex, int k);

// The address and marker of the record that starts at reply data byte `first`.
struct RecordHead {
    std::uint8_t addressHigh = 0;
    std::uint8_t addressLow = 0;
    std::uint8_t marker = 0;

    std::uint16_t Address() const {
        return static_cast<std::uint16_t>(addressHigh << 8 | addressLow);
    }
    // FF FF in a reply to 31: there is no record.
    bool IsNone() const { return addressHigh == 0xFF && addressLow == 0xFF; }
    bool HoldsEvent() const { return marker == EventMarker; }
};
std::optional<RecordHead> ParseRecordHead(const std::string& replyHex, int first);

// The date and time fields as the record packs them; seconds are always even.
struct EventStamp {
    int year = 2000;
    int month = 0;
    int day = 0;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;

    bool operator==(const EventStamp&) const = default;
};
EventStamp DecodeEventStamp(std::uint8_t byte3, std::uint8_t byte4, std::uint8_t byte5,
                            std::uint8_t byte6);

struct EventRecord {
    EventStamp stamp;
    // Invalid when the fields do not form a date and time.
    QDateTime when;
    // Byte 5 × 256 + byte 6: what a controller without a clock keeps there.
    int number = 0;
    std::uint8_t code = 0;
    std::uint16_t key = 0;
};

// Decodes bytes 3 to 9 of the record that starts at reply data byte `first`; nothing when one of
// them is missing or not hexadecimal.
std::optional<EventRecord> ParseEventRecord(const std::string& replyHex, int first);

} // namespace zrt::events
