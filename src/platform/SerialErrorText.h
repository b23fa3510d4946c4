// Turns an OS error of a serial port into the small set the program reports, and that set into
// a message the user can act on. Kept apart from the port so that every caller words a serial
// failure the same way.
#pragma once

#include "platform/SerialLine.h"

#include <string>

namespace zrt::platform {

// The error class of a failed open() of the device node.
SerialError ClassifyOpenError(int osError);

// A Bulgarian message naming the port and what to do about the error; osError adds the system's
// own words where the class alone says too little.
std::string SerialErrorText(SerialError error, const std::string& port, int osError = 0);

} // namespace zrt::platform
