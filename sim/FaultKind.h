// The ways the simulated controller can misbehave on an exchange, and their command-line names.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace zrt::sim {

enum class FaultKind {
    None,
    NoEcho,     // no echo and no reply; the line's idle traffic goes on
    BadEcho,    // one echo byte changed, the reply as usual
    BadAddress, // the reply's first byte is the address itself, not its inverted form
    ShortReply, // the header announces m words but the reply stops one byte short
    Silence,    // nothing at all: no echo, no reply, and no idle traffic for a while
    Noise,      // random bytes in place of the echo and the reply
};

inline constexpr std::array AllFaultKinds{FaultKind::NoEcho,     FaultKind::BadEcho,
                                          FaultKind::BadAddress, FaultKind::ShortReply,
                                          FaultKind::Silence,    FaultKind::Noise};

const char* FaultKindName(FaultKind kind);
std::optional<FaultKind> FaultKindFromName(const std::string& name);

// Every kind's name, for help texts and messages.
std::string FaultKindNames();

} // namespace zrt::sim
