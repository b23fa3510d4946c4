#include "FaultPlan.h"

#include <array>
#include <utility>

namespace zrt::sim {

namespace {

constexpr std::array AllKinds{FaultKind::NoEcho,     FaultKind::BadEcho, FaultKind::BadAddress,
                              FaultKind::ShortReply, FaultKind::Silence, FaultKind::Noise};

} // namespace

FaultPlan::FaultPlan(std::vector<FaultRule> rules, std::optional<double> rate, std::uint64_t seed)
    : rules_(std::move(rules)), rate_(rate), random_(seed) {
    for (const FaultRule& rule : rules_)
        if (!rule.exchange)
            everyExchangeKinds_.push_back(rule.kind);
}

FaultKind FaultPlan::ForExchange(int number) {
    for (const FaultRule& rule : rules_)
        if (rule.exchange == number)
            return rule.kind;
    if (!rate_)
        return everyExchangeKinds_.empty() ? FaultKind::None : everyExchangeKinds_.front();
    if (std::uniform_real_distribution<double>(0.0, 1.0)(random_) >= *rate_)
        return FaultKind::None;
    if (everyExchangeKinds_.empty())
        return AllKinds[std::uniform_int_distribution<std::size_t>(0,
                                                                   AllKinds.size() - 1)(random_)];
    return everyExchangeKinds_[std::uniform_int_distribution<std::size_t>(
        0, everyExchangeKinds_.size() - 1)(random_)];
}

std::uint8_t FaultPlan::RandomByte() {
    return static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(random_));
}

} // namespace zrt::sim
