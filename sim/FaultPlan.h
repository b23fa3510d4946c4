// Decides which fault, if any, spoils each exchange: a rule for exchange N wins; otherwise the
// rules without a number apply to every exchange, or, with a fault rate, to a random share of
// them (any kind at all when no kind was named).
#pragma once

#include "SimulatorOptions.h"

#include <random>

namespace zrt::sim {

class FaultPlan {
public:
    FaultPlan(std::vector<FaultRule> rules, std::optional<double> rate, std::uint64_t seed);

    FaultKind ForExchange(int number);

    // Randomness for faults that need it (noise), from the same seed so runs repeat.
    std::uint8_t RandomByte();

private:
    std::vector<FaultRule> rules_;
    std::vector<FaultKind> everyExchangeKinds_;
    // The kinds a random fault is drawn from.
    std::vector<FaultKind> randomKinds_;
    std::optional<double> rate_;
    std::mt19937_64 random_;
};

} // namespace zrt::sim
