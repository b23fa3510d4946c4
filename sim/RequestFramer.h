// Cuts the byte stream from the program into request frames. The header's word count cannot tell
// a request's exact length (halves are rounded to even), so the length comes from the command
// table; a frame of an unknown command, or one that stops short, ends when the line goes quiet
// (the caller watches the gap and calls TakeFrame).
#pragma once

#include "CommandTable.h"

namespace zrt::sim {

class RequestFramer {
public:
    explicit RequestFramer(const CommandTable& table) : table_(table) {}

    bool InFrame() const { return !frame_.empty(); }

    // Adds a byte to the frame being received; true when this byte completes it.
    bool Feed(std::uint8_t byte);

    // The frame received so far; the framer starts over with the next byte.
    Bytes TakeFrame();

private:
    bool IsComplete() const;

    const CommandTable& table_;
    Bytes frame_;
};

} // namespace zrt::sim
