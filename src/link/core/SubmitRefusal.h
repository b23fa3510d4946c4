// Why the link refused a command, in words a technician can act on. SubmitCommand answers −1 and
// writes its own terse line in the history; a window that has to say why its read or command
// stopped asks here.
#pragma once

#include <QString>

namespace zrt::link {

class CommLink;

// For a command whose frame fits the transmit buffer: no connection, or a full slot table.
QString SubmitRefusalText(const CommLink& link);

} // namespace zrt::link
