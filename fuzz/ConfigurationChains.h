// The chains of the five configuration windows on one link, each with its decoder rows, as the
// program creates them at start; the connection guard always lets them send.
#pragma once

#include "config/core/ClockChain.h"
#include "config/core/FunctionsChain.h"
#include "config/core/MaintenanceChain.h"
#include "config/core/ParametersChain.h"
#include "config/core/ProblemsChain.h"
#include "link/core/CommLink.h"

namespace zrt::fuzz {

struct ConfigurationChains {
    explicit ConfigurationChains(link::CommLink& link)
        : functions(link, [] { return true; }), problems(link, [] { return true; }),
          clock(link, [] { return true; }), parameters(link, [] { return true; }),
          maintenance(link, [] { return true; }) {}

    config::FunctionsChain functions;
    config::ProblemsChain problems;
    config::ClockChain clock;
    config::ParametersChain parameters;
    config::MaintenanceChain maintenance;
};

} // namespace zrt::fuzz
