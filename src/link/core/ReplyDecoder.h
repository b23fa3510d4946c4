// The routing of replies to their owners. The reply carries no command byte, so the sent frame
// is the key: its command byte, and for 02 and F2 also its first data byte (the register).
// Windows register their own rows when they are created; the decoder knows no window.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "protocol/FrameCodec.h"

namespace zrt::link {

// The decoder's own update of the owning window, run before the slot's completion action.
using RowUpdate = std::function<void(const std::string& replyHex)>;

struct RouteKey {
    std::uint8_t command = 0;
    // The first data byte, only for the commands that select with it (02 and F2).
    std::optional<std::uint8_t> selector;

    auto operator<=>(const RouteKey&) const = default;
};

// The key of a command as sent: byte 3 of the frame, and byte 4 for 02 and F2.
std::optional<RouteKey> RouteKeyOfFrame(const protocol::Bytes& sentFrame);

struct DecoderRow {
    // How many reply data bytes the update and the completion action read. A shorter reply is
    // unreadable: neither runs.
    int replyBytesRead = 0;
    // May be empty: the row only lets the completion action run.
    RowUpdate update;
};

class ReplyDecoder {
public:
    // Registers the row of a command (02 and F2 need a selector, other commands take none).
    // A code has one owner: registering it again is a programming error, reported on the Qt log
    // (and stopped by an assertion in debug builds); it returns false and keeps the first row.
    bool RegisterRow(std::uint8_t command, DecoderRow row);
    bool RegisterRow(std::uint8_t command, std::uint8_t selector, DecoderRow row);

    // A register that several windows read from the same reply (register 04 carries the
    // programmable functions and the maintenance window's service requests): every owner
    // registers its part here, and the parts' updates run in registration order, before the
    // slot's one completion action. The row is unreadable when the reply is too short for the
    // part that reads most. Mixing this with RegisterRow on one code is refused like a duplicate.
    bool RegisterSharedRow(std::uint8_t command, std::uint8_t selector, DecoderRow row);

    // The row of a sent frame, or nothing when its code has none.
    const DecoderRow* Find(const protocol::Bytes& sentFrame) const;

private:
    struct Entry {
        DecoderRow row;
        bool shared = false;
    };

    bool Register(RouteKey key, DecoderRow row, bool shared);

    std::map<RouteKey, Entry> rows_;
};

// Reply data bytes a reply in hex text carries: 2m, m taken from its header (0 when the text is
// too short to hold the header and the data it announces).
int ReplyDataByteCount(const std::string& replyHex);

} // namespace zrt::link
