// The progress line and bar of a read.
#include "events/core/ReadProgress.h"

#include <gtest/gtest.h>
#include <ostream>

// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in the global
// namespace, where QString lives.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}

namespace zrt::events {
namespace {

TEST(ReadProgress, TextsAndStepsOfEachReadAndEnd) {
    struct Case {
        // After mode and state come the records read, the address, the first address, the last
        // address and the refusal text. A last address of -1 means the pointer is not known yet,
        // whereas 0 is a real pointer, that of an empty memory.
        ReadProgress progress;
        const char* text;
        // The whole memory counts addresses, 130 of 10001, not its 120 records. The last events
        // count from their first address: 294 - 290 = 4 of 300 - 290 = 10. A total of 0 stands for
        // an unknown length, so the range from 0 to 0 has to give 1.
        ProgressSteps steps;
    };
    const Case cases[] = {
        {{ReadMode::WholeMemory, ReadState::Running, 120, 130, 0, -1, {}},
         "Четене на цялата памет: 120 прочетени записа, адрес 130 от 10001",
         {130, 10001}},
        {{ReadMode::LastEvents, ReadState::Running, 0, 0, 0, -1, {}},
         "Четене на последните събития: чете се указателят на паметта",
         {0, 0}},
        {{ReadMode::LastEvents, ReadState::Running, 4, 294, 290, 300, {}},
         "Четене на последните събития: 4 прочетени записа, адрес 294 (от 290 до 300)",
         {4, 10}},
        {{ReadMode::LastEvents, ReadState::Running, 0, 0, 0, 0, {}},
         "Четене на последните събития: 0 прочетени записа, адрес 0 (от 0 до 0)",
         {0, 1}},
        {{ReadMode::NewEvents, ReadState::Running, 1, 0, 0, -1, {}},
         "Четене на нови събития: 1 прочетен запис",
         {0, 0}},
        {{ReadMode::NewEvents, ReadState::Ended, 6, 0, 0, -1, {}},
         "Четенето завърши: 6 прочетени записа.",
         {1, 1}},
        {{ReadMode::WholeMemory, ReadState::Stopped, 5000, 5000, 0, -1, {}},
         "Четенето е спряно: 5000 прочетени записа.",
         {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadProgressText(c.progress), QString::fromUtf8(c.text));
        const ProgressSteps steps = ReadProgressSteps(c.progress);
        EXPECT_EQ(steps.done, c.steps.done);
        EXPECT_EQ(steps.total, c.steps.total);
    }
    // Only the opening and the clause with the count are pinned here; the wording between them may
    // change freely.
    const QString failed =
        ReadProgressText({ReadMode::WholeMemory, ReadState::Failed, 300, 301, 0, -1, {}});
    EXPECT_TRUE(failed.startsWith(QStringLiteral("Четенето прекъсна")));
    EXPECT_TRUE(failed.contains(QStringLiteral("300 прочетени записа остават в таблицата")));
    // One record takes the singular noun and verb, unlike the 300 above, and the refusal text is
    // set inside the sentence.
    EXPECT_EQ(
        ReadProgressText({ReadMode::NewEvents, ReadState::Refused, 1, 0, 0, -1, "няма връзка"}),
        QStringLiteral("Четенето спря: командата не беше изпратена, няма връзка. 1 прочетен "
                       "запис остава в таблицата."));
}

} // namespace
} // namespace zrt::events
