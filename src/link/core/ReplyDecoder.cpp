/*
 * Finds the row that handles a reply from the frame that was sent. Registration and lookup must
 * build the same kind of key, so both ask SelectsByFirstDataByte whether a command needs a
 * selector. Register keeps one entry per key and merges a second row only when both are shared.
 * ReplyDataByteCount gives the data length to hold against a row's replyBytesRead.
 */
#include "link/core/ReplyDecoder.h"
#include "protocol/CommandCodes.h"

#include <QtGlobal>
#include <algorithm>
#include <utility>

namespace zrt::link {

namespace {

bool SelectsByFirstDataByte(std::uint8_t command) {
    return command == protocol::command::ReadRegisters ||
           command == protocol::command::WriteRegister;
}

} // namespace

std::optional<RouteKey> RouteKeyOfFrame(const protocol::Bytes& sentFrame) {
    constexpr std::size_t CommandOffset = 3;
    constexpr std::size_t SelectorOffset = 4;
    if (sentFrame.size() <= CommandOffset) {
        return std::nullopt;
    }
    RouteKey key{sentFrame[CommandOffset], std::nullopt};
    // With a five-byte frame, byte 4 is the sum; taking it as the selector would route the reply
    // by a checksum.
    if (SelectsByFirstDataByte(key.command)) {
        // The sum byte closes every frame, so a selector is there only before it.
        if (sentFrame.size() <= SelectorOffset + 1) {
            return std::nullopt;
        }
        key.selector = sentFrame[SelectorOffset];
    }
    return key;
}

bool ReplyDecoder::RegisterRow(std::uint8_t command, DecoderRow row) {
    // A key without a selector would be stored for such a command but never found, since
    // RouteKeyOfFrame gives it one or no key at all.
    if (SelectsByFirstDataByte(command)) {
        return false;
    }
    return Register(RouteKey{command, std::nullopt}, std::move(row), false);
}

bool ReplyDecoder::RegisterRow(std::uint8_t command, std::uint8_t selector, DecoderRow row) {
    if (!SelectsByFirstDataByte(command)) {
        return false;
    }
    return Register(RouteKey{command, selector}, std::move(row), false);
}

bool ReplyDecoder::RegisterSharedRow(std::uint8_t command, std::uint8_t selector, DecoderRow row) {
    if (!SelectsByFirstDataByte(command)) {
        return false;
    }
    return Register(RouteKey{command, selector}, std::move(row), true);
}

bool ReplyDecoder::Register(RouteKey key, DecoderRow row, bool shared) {
    const auto found = rows_.find(key);
    if (found == rows_.end()) {
        rows_.emplace(key, Entry{std::move(row), shared});
        return true;
    }
    Entry& entry = found->second;
    // Both sides must be shared: an exclusive row neither joins an entry nor lets another join it.
    if (!shared || !entry.shared) {
        qCritical("Reply decoder: code %02X/%02X already has a row; the second one is refused",
                  key.command, key.selector.value_or(0));
        Q_ASSERT_X(false, "ReplyDecoder::Register", "a decoder row registered twice");
        return false;
    }
    // Parts that read 4 and 10 bytes make the row need 10, so a reply with 8 runs neither part.
    entry.row.replyBytesRead = std::max(entry.row.replyBytesRead, row.replyBytesRead);
    if (!entry.row.update) {
        entry.row.update = std::move(row.update);
    } else if (row.update) {
        // The earlier chain is wrapped as `first`, so a third part runs after the first two.
        entry.row.update = [first = std::move(entry.row.update),
                            then = std::move(row.update)](const std::string& replyHex) {
            first(replyHex);
            then(replyHex);
        };
    }
    return true;
}

// The pointer stays valid through later registrations, as map entries do not move and none is
// erased, but a shared registration can change the row behind it.
const DecoderRow* ReplyDecoder::Find(const protocol::Bytes& sentFrame) const {
    const std::optional<RouteKey> key = RouteKeyOfFrame(sentFrame);
    if (!key) {
        return nullptr;
    }
    const auto found = rows_.find(*key);
    return found == rows_.end() ? nullptr : &found->second.row;
}

int ReplyDataByteCount(const std::string& replyHex) {
    constexpr std::size_t HeaderChars = 6;
    constexpr std::size_t SumChars = 2;
    const std::optional<std::uint8_t> header =
        replyHex.size() >= HeaderChars
            ? protocol::ParseHexPair(std::string_view(replyHex).substr(4, 2))
            : std::nullopt;
    if (!header) {
        return 0;
    }
    const int announced = 2 * (*header >> 4);
    // A header byte of 30 announces 2 × 3 = 6 data bytes, so 6 + 12 + 2 = 20 characters are
    // needed. With fewer the result is 0, not the number that arrived.
    const std::size_t needed = HeaderChars + 2 * static_cast<std::size_t>(announced) + SumChars;
    return replyHex.size() >= needed ? announced : 0;
}

} // namespace zrt::link
