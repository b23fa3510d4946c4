// The commands the simulated controller understands. Each entry declares the length of the
// payload that follows its command byte, so that a request is known to be complete the moment its
// last byte arrives (the header's word count cannot tell odd from even lengths), and a handler that
// turns the payload into the reply data. Families of commands register themselves (see
// CommandFamilies.h).
#pragma once

#include "ControllerState.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace zrt::sim {

using Bytes = std::vector<std::uint8_t>;

// Reply data bytes for a request's payload, or nothing when the controller stays silent.
using CommandHandler = std::function<std::optional<Bytes>(ControllerState&, const Bytes& payload)>;

struct CommandEntry {
    // Bytes after the command byte; nothing when the length varies, in which case the request
    // ends when the line has been quiet for a while.
    std::optional<std::size_t> payloadLength;
    CommandHandler handler;
};

class CommandTable {
public:
    // A later registration of the same command replaces the earlier one.
    void Register(std::uint8_t command, std::optional<std::size_t> payloadLength,
                  CommandHandler handler);
    const CommandEntry* Find(std::uint8_t command) const;

private:
    std::map<std::uint8_t, CommandEntry> entries_;
};

} // namespace zrt::sim
