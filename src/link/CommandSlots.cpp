/*
 * Keeps the row statuses and the count of pending rows in step: Submit raises the count, TakeNext
 * lowers it as a row goes to Processing, and Free and Clear put rows back to their default state.
 * The count lets TakeNext skip the scan when nothing waits.
 */
#include "CommandSlots.h"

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
    for (int index = 0; index < Count; ++index) {
        CommandSlot& slot = slots_[static_cast<std::size_t>(index)];
        if (slot.status != SlotStatus::Free) {
            continue;
        }
        slot.frame = std::move(frame);
        slot.action = std::move(action);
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
    // TakeNext has already lowered the count for a row in Processing, so only a row that is still
    // pending lowers it here.
    if (slot.status == SlotStatus::Pending) {
        --pending_;
    }
    slot = CommandSlot{};
}

void CommandSlots::Clear() {
    slots_.fill(CommandSlot{});
    pending_ = 0;
}

} // namespace zrt::link
