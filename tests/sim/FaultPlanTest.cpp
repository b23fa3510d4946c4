// Which exchanges the fault rules spoil.
#include "FaultPlan.h"

#include <gtest/gtest.h>

namespace zrt::sim {
namespace {

// Exchanges are numbered from 1. The plan is taken by value, so the calls made here advance only
// this copy.
std::vector<FaultKind> FirstFour(FaultPlan plan) {
    std::vector<FaultKind> kinds;
    for (int exchange = 1; exchange <= 4; ++exchange)
        kinds.push_back(plan.ForExchange(exchange));
    return kinds;
}

TEST(FaultPlan, NumberedRulesWinOverRulesForEveryExchange) {
    using enum FaultKind;
    EXPECT_EQ(FirstFour(FaultPlan({}, std::nullopt, 1)), (std::vector{None, None, None, None}));
    EXPECT_EQ(FirstFour(FaultPlan({{NoEcho, 2}, {Noise, 4}}, std::nullopt, 1)),
              (std::vector{None, NoEcho, None, Noise}));
    // The rule without a number covers exchanges 1, 2 and 4. Exchange 3 has a rule of its own,
    // which wins although it is listed second.
    EXPECT_EQ(FirstFour(FaultPlan({{Silence, std::nullopt}, {BadEcho, 3}}, std::nullopt, 1)),
              (std::vector{Silence, Silence, BadEcho, Silence}));
}

TEST(FaultPlan, RateDecidesHowOftenAndTheNamedKindsWhich) {
    using enum FaultKind;
    // A rate of 0.0 switches off even a rule that has no exchange number.
    EXPECT_EQ(FirstFour(FaultPlan({{Noise, std::nullopt}}, 0.0, 7)),
              (std::vector{None, None, None, None}));
    EXPECT_EQ(FirstFour(FaultPlan({{ShortReply, std::nullopt}}, 1.0, 7)),
              (std::vector{ShortReply, ShortReply, ShortReply, ShortReply}));
    // With no kind named, the plan picks one itself, so the test can only demand that it is not
    // None.
    for (const FaultKind kind : FirstFour(FaultPlan({}, 1.0, 7)))
        EXPECT_NE(kind, None);
    EXPECT_EQ(FirstFour(FaultPlan({}, 0.5, 42)), FirstFour(FaultPlan({}, 0.5, 42)))
        << "the same seed gives the same faults";
}

} // namespace
} // namespace zrt::sim
