// The three parts of the fault soak. Each prints its figures and its violations and returns true
// when it found none.
#pragma once

#include "SoakSupport.h"

namespace zrt::soak {

// Single exchanges through the command engine against a faulty simulator.
bool RunExchangeSoak(const SoakOptions& options, Watchdog& watchdog);
// Write and read rounds of the functions, parameters and clock chains.
bool RunChainSoak(const SoakOptions& options, Watchdog& watchdog);
// keycopy's upload of the whole buffer.
bool RunKeyCopySoak(const SoakOptions& options, Watchdog& watchdog);

} // namespace zrt::soak
