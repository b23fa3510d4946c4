// The command slot table: 1000 rows where windows leave their commands for the communication
// thread. A command takes the lowest free row; the thread serves the lowest pending row, so a
// freed row is reused first. Touched on the main thread only.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "FrameCodec.h"

namespace zrt::link {

// Run by the reply decoder on the main thread after a successful reply, never after a failed
// one. It gets the reply in hex text form (ReplyHex). Windows own what their actions capture.
using CompletionAction = std::function<void(const std::string& replyHex)>;

enum class SlotStatus { Free, Pending, Processing };

// "free", "pending", "pocessing": the statuses as the history and the tests name them.
const char* SlotStatusText(SlotStatus status);

struct CommandSlot {
    SlotStatus status = SlotStatus::Free;
    protocol::Bytes frame;
    CompletionAction action;
};

class CommandSlots {
public:
    static constexpr int Count = 1000;

    // Stores the frame and action in the lowest free row and marks it pending last; -1 when no
    // row is free (no row is changed then).
    int Submit(protocol::Bytes frame, CompletionAction action);

    // Marks the lowest pending row as being processed and returns it; -1 when none is pending.
    int TakeNext();

    // The row becomes free: frame emptied, action removed.
    void Free(int index);

    // Every row free again (a new connection, or the close step).
    void Clear();

    const CommandSlot& Slot(int index) const { return slots_.at(static_cast<std::size_t>(index)); }
    int PendingCount() const { return pending_; }

private:
    std::array<CommandSlot, Count> slots_;
    int pending_ = 0;
};

} // namespace zrt::link
