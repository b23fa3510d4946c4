/*
 * Chooses a fault by exchange number first, then by the rules without a number, alone or with a
 * random rate. One seeded generator also feeds RandomByte, so a run repeats only if the calls come
 * in the same order.
 */
#include "FaultPlan.h"

#include <utility>

namespace zrt::sim {

FaultPlan::FaultPlan(std::vector<FaultRule> rules, std::optional<double> rate, std::uint64_t seed)
    : rules_(std::move(rules)), rate_(rate), random_(seed) {
    for (const FaultRule& rule : rules_)
        if (!rule.exchange)
            everyExchangeKinds_.push_back(rule.kind);
    // This list must not be empty, because ForExchange draws an index up to its size - 1.
    randomKinds_ = everyExchangeKinds_;
    if (randomKinds_.empty())
        randomKinds_.assign(AllFaultKinds.begin(), AllFaultKinds.end());
}

FaultKind FaultPlan::ForExchange(int number) {
    for (const FaultRule& rule : rules_)
        if (rule.exchange == number)
            return rule.kind;
    if (!rate_)
        return everyExchangeKinds_.empty() ? FaultKind::None : everyExchangeKinds_.front();
    // The draw lies from 0 up to but not including 1, so rate 0 gives no fault and rate 1 gives
    // one.
    if (std::uniform_real_distribution<double>(0.0, 1.0)(random_) >= *rate_)
        return FaultKind::None;
    return randomKinds_[std::uniform_int_distribution<std::size_t>(0, randomKinds_.size() -
                                                                          1)(random_)];
}

std::uint8_t FaultPlan::RandomByte() {
    return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(random_));
}

} // namespace zrt::sim
