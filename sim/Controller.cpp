/*
 * Takes a request through its checks in stages, then lets the handler from the command table work
 * on the state and wraps the data it returns in a reply frame. Failing at any stage, or a handler
 * that returns nothing, means silence.
 */
#include "Controller.h"

#include "CommandFamilies.h"

#include <utility>

namespace zrt::sim {

namespace {

bool IsWellFormed(const Bytes& request) {
    return request.size() >= 4 && request[0] == ControllerAddress[0] &&
           request[1] == ControllerAddress[1] &&
           protocol::HeaderCheck(request.data()) == request[2] &&
           protocol::SumCheck(request.data(), request.size()) == 0;
}

bool CountMatchesLength(const Bytes& request) {
    // The four bytes left out are two of address, the header byte and the closing sum;
    // IsWellFormed must have passed first, or the subtraction could wrap.
    const std::size_t commandAndPayload = request.size() - 4;
    return (request[2] >> 4) == (protocol::RequestLengthCount(commandAndPayload) & 0x0F);
}

} // namespace

Controller::Controller(ControllerState state) : state_(std::move(state)) {
    RegisterAllCommands(commands_);
}

std::optional<Bytes> Controller::Answer(const Bytes& request) {
    if (!IsWellFormed(request))
        return std::nullopt;
    // With four bytes, byte 3 is the sum and not a command, so this case must end before the
    // lookup.
    if (request.size() == 4)
        return protocol::BuildReplyFrame(ControllerAddress, {});
    if (!CountMatchesLength(request))
        return std::nullopt;
    const CommandEntry* entry = commands_.Find(request[3]);
    if (entry == nullptr)
        return std::nullopt;
    const Bytes payload(request.begin() + 4, request.end() - 1);
    if (entry->payloadLength && payload.size() != *entry->payloadLength)
        return std::nullopt;
    const std::optional<Bytes> data = entry->handler(state_, payload);
    if (!data)
        return std::nullopt;
    return protocol::BuildReplyFrame(ControllerAddress, *data);
}

} // namespace zrt::sim
