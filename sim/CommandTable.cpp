/*
 * Keeps the command entries in a map keyed by command byte.
 */
#include "CommandTable.h"

#include <utility>

namespace zrt::sim {

void CommandTable::Register(std::uint8_t command, std::optional<std::size_t> payloadLength,
                            CommandHandler handler) {
    entries_[command] = CommandEntry{payloadLength, std::move(handler)};
}

// Null when nothing is registered; a later registration never moves a returned entry, but may
// overwrite it.
const CommandEntry* CommandTable::Find(std::uint8_t command) const {
    const auto found = entries_.find(command);
    return found == entries_.end() ? nullptr : &found->second;
}

} // namespace zrt::sim
