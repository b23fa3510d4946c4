// The command slot table: 1000 rows where windows leave their commands for the communication
// thread. A command takes the lowest free row; the thread serves the lowest pending row, so a
// freed row is reused first. Touched on the main thread only.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "protocol/FrameCodec.h"

namespace zrt::link {

// Run by the reply decoder on the main thread after a successful reply, never after a failed
// one. It gets the reply in hex text form (ReplyHex). Windows own what their actions capture.
using CompletionAction = std::function<void(const std::string& replyHex)>;

// Why a command ended without its completion action.
enum class CommandFailure {
    // Nothing came where the echo or the reply was due: the controller did not answer.
    NoReply,
    // The line returned the frame changed or cut short.
    BadEcho,
    // A reply came, but garbled: a wrong address, fewer bytes than its header announced, or too
    // few data bytes for the code that reads it.
    BadReply,
    // The connection closed (asked for, or the line went away) before the reply.
    ConnectionLost,
    // The command was never placed: no connection, a full slot table, or a frame too long.
    Refused,
};

// Run on the main thread instead of the completion action: every command ends with exactly one
// of the two.
using FailureHandler = std::function<void(CommandFailure failure)>;

enum class SlotStatus { Free, Pending, Processing };

// "free", "pending", "pocessing": the statuses as the history and the tests name them.
const char* SlotStatusText(SlotStatus status);

struct CommandSlot {
    SlotStatus status = SlotStatus::Free;
    protocol::Bytes frame;
    CompletionAction action;
    FailureHandler failed;
};

class CommandSlots {
public:
    static constexpr int Count = 1000;

    // Stores the frame and handlers in the lowest free row and marks it pending last; -1 when no
    // row is free (no row is changed then, and the handlers stay with the caller).
    int Submit(protocol::Bytes frame, CompletionAction action, FailureHandler& failed);
    int Submit(protocol::Bytes frame, CompletionAction action);

    // Marks the lowest pending row as being processed and returns it; -1 when none is pending.
    int TakeNext();

    // The row becomes free: frame emptied, handlers removed.
    void Free(int index);

    // A row that Clear() freed while it was taken, with the handler its owner is to hear from.
    struct Dropped {
        int index;
        FailureHandler failed;
    };
    // Every row free again (a new connection, or the close step); the rows that were taken, for
    // the caller to run their failure handlers.
    std::vector<Dropped> Clear();

    const CommandSlot& Slot(int index) const { return slots_.at(static_cast<std::size_t>(index)); }
    int PendingCount() const { return pending_; }

private:
    std::array<CommandSlot, Count> slots_;
    int pending_ = 0;
};

} // namespace zrt::link
