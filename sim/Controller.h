// The controller behind the line: answers a complete request frame addressed to it with a reply
// frame, or stays silent (another address, a damaged frame, a command it does not know).
#pragma once

#include "CommandTable.h"
#include "ControllerState.h"
#include "protocol/FrameCodec.h"

#include <optional>

namespace zrt::sim {

class Controller {
public:
    explicit Controller(ControllerState state);

    const CommandTable& Commands() const { return commands_; }
    ControllerState& State() { return state_; }
    const ControllerState& State() const { return state_; }

    std::optional<Bytes> Answer(const Bytes& request);

private:
    ControllerState state_;
    CommandTable commands_;
};

inline constexpr protocol::Address ControllerAddress = protocol::DefaultAddress;

} // namespace zrt::sim
