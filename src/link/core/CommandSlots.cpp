/*
 * Rows go from free to pending in Submit, to processing in TakeNext, and back to free in Free or
 * Clear. pending_ counts the pending rows alone and has to follow these changes, since TakeNext
 * trusts it. No lock guards the rows or the count, so the calls must stay on one thread.
 */
#include "link/core/CommandSlots.h"

namespace zrt::link {

const char* SlotStatusText(SlotStatus status) {
    switch (status) {
    case SlotStatus::Free:
        return "free";
    case SlotStatus::Pending:
        return "pending";
    case SlotStatus::Processing:
        return "pocessing";
    }
    return "";
}

int CommandSlots::Submit(protocol::Bytes frame, CompletionAction action) {
    FailureHandler none;
    return Submit(std::move(frame), std::move(action), none);
}

// `failed` comes by reference and is moved from only once a row is found, so after -1 the caller
// can still run it.
int CommandSlots::Submit(protocol::Bytes frame, CompletionAction action, FailureHandler& failed) {
    for (int index = 0; index < Count; ++index) {
        CommandSlot& slot = slots_[static_cast<std::size_t>(index)];
        if (slot.status != SlotStatus::Free) {
            continue;
        }
        slot.frame = std::move(frame);
        slot.action = std::move(action);
        slot.failed = std::move(failed);
        slot.status = SlotStatus::Pending;
        ++pending_;
        return index;
    }
    return -1;
}

int CommandSlots::TakeNext() {
    if (pending_ == 0) {
        return -1;
    }
    for (int index = 0; index < Count; ++index) {
        CommandSlot& slot = slots_[static_cast<std::size_t>(index)];
        if (slot.status == SlotStatus::Pending) {
            slot.status = SlotStatus::Processing;
            --pending_;
            return index;
        }
    }
    return -1;
}

void CommandSlots::Free(int index) {
    CommandSlot& slot = slots_.at(static_cast<std::size_t>(index));
    // A processing row left the count in TakeNext; subtracting it again would make the count too
    // low.
    if (slot.status == SlotStatus::Pending) {
        --pending_;
    }
    slot = CommandSlot{};
}

// The handlers are moved out, not run. One is empty when the command came without a failure
// handler, so test it before the call.
std::vector<CommandSlots::Dropped> CommandSlots::Clear() {
    std::vector<Dropped> dropped;
    for (int index = 0; index < Count; ++index) {
        CommandSlot& slot = slots_[static_cast<std::size_t>(index)];
        if (slot.status != SlotStatus::Free)
            dropped.push_back({index, std::move(slot.failed)});
        slot = CommandSlot{};
    }
    pending_ = 0;
    return dropped;
}

} // namespace zrt::link
