// The findings of a visit from what it read, on a fixed day: each state with its reason in words,
// and the words of the writes the visit log takes from the history.
#include "visit/core/VisitFindings.h"
#include "visit/core/VisitLog.h"

#include "protocol/FrameCodec.h"

#include <gtest/gtest.h>

namespace zrt::visit {
namespace {

using config::CounterField;
using config::CriterionField;

// Feeds hand-made readings to VisitFindings and checks the state and exact Bulgarian reason of the
// findings it returns. Maintenance() fills the maintenance rows and Of() picks one topic's
// findings, both against a fixed day so that day counts stay constant. The last tests check the
// texts beneath the findings: durations, and the sentences DoneText makes from frames built by
// Frame(). No controller or simulator is involved.
const QDate Today(2025, 7, 5);

// CriterionField and CounterField both give positions in the one fields array, so limits and
// counted values go into the same list. Positions not listed keep their default.
MaintenanceReading Maintenance(std::initializer_list<std::pair<int, QString>> fields) {
    MaintenanceReading m;
    for (const auto& [field, text] : fields)
        m.fields[static_cast<std::size_t>(field)] = text;
    return m;
}

// Keeps the order VisitFindings gave, which matters for topics with several findings. A topic
// without findings gives an empty list.
std::vector<Finding> Of(const VisitReading& reading, const QString& topic) {
    std::vector<Finding> found;
    for (const Finding& finding : VisitFindings(reading, Today))
        if (finding.topic == topic)
            found.push_back(finding);
    return found;
}

TEST(VisitFindings, DatesAndLimitsGiveTheirStatesAndReasons) {
    // Day counts run from the last date plus the interval. 2024-03-07 plus 360 days is 2025-03-02,
    // which is 125 days before Today; 2025-01-20 plus 180 days is 2025-07-19, 14 days ahead and
    // already Soon; 2025-06-01 plus 180 days is 146 days ahead and Ok.
    const struct {
        const char* name;
        MaintenanceReading m;
        QString topic;
        // A counter's state does not follow from its percentage alone. 4711 of 5120 is Soon with
        // its reminder at 6400 still ahead, while 3000 of 5120 is Overdue because it has passed
        // its reminder at 2560. Reaching the stop exactly, 20 of 20, is already a Problem.
        FindingState state;
        // Percentages are cut, not rounded: 3000 of 5120 is 58.59 and reads 58 %. Dates arrive
        // without leading zeros and are shown with them; a date that cannot be read is quoted as
        // it came.
        QString reason;
    } cases[] = {
        {"battery overdue",
         Maintenance({{CriterionField(1), "360"}, {CounterField(12), "2024-3-7"}}), "battery",
         FindingState::Overdue,
         "Акумулатор: сменен 2024-03-07, напомняне след 360 дни: просрочено с 125 дни"},
        {"maintenance soon",
         Maintenance({{CriterionField(2), "180"}, {CounterField(13), "2025-1-20"}}), "maintenance",
         FindingState::Soon,
         "Профилактика: направена 2025-01-20, напомняне след 180 дни: дължимо след 14 дни"},
        {"maintenance ok",
         Maintenance({{CriterionField(2), "180"}, {CounterField(13), "2025-6-1"}}), "maintenance",
         FindingState::Ok,
         "Профилактика: направена 2025-06-01, напомняне след 180 дни: остават 146 дни"},
        {"invalid date", Maintenance({{CriterionField(1), "360"}, {CounterField(12), "Грешна"}}),
         "battery", FindingState::Problem, "Акумулатор: датата в контролера не е валидна (Грешна)"},
        {"counter at 92 %",
         Maintenance(
             {{CriterionField(4), "6400"}, {CriterionField(5), "5120"}, {CounterField(1), "4711"}}),
         "cycles", FindingState::Soon,
         "Брояч на циклите при отключване: 92 % от границата за спиране (4711 от 5120)"},
        {"counter past its reminder",
         Maintenance(
             {{CriterionField(4), "2560"}, {CriterionField(5), "5120"}, {CounterField(1), "3000"}}),
         "cycles", FindingState::Overdue,
         "Брояч на циклите при отключване: 58 % от границата за спиране (3000 от 5120)"},
        {"counter at its stop",
         Maintenance(
             {{CriterionField(8), "10"}, {CriterionField(9), "20"}, {CounterField(8), "20"}}),
         "cycles", FindingState::Problem,
         "Цикли с проблем при заключване: границата за спиране е достигната (20 от 20)"},
        {"counters low", Maintenance({{CriterionField(5), "5120"}, {CounterField(1), "512"}}),
         "cycles", FindingState::Ok,
         "Останалите броячи са под границите (най-висок: Брояч на циклите при отключване, 10 %)"},
    };
    for (const auto& c : cases) {
        VisitReading reading;
        reading.maintenance = c.m;
        const std::vector<Finding> found = Of(reading, c.topic);
        // One finding per topic is expected even for low counters, which share a single line
        // naming the highest. The assertion also guards found[0] below.
        ASSERT_EQ(found.size(), 1u) << c.name;
        EXPECT_EQ(found[0].state, c.state) << c.name;
        EXPECT_EQ(found[0].reason, c.reason) << c.name;
    }
}

TEST(VisitFindings, RowsTheModelHidesMakeNoFinding) {
    VisitReading reading;
    reading.maintenance = Maintenance({{CriterionField(1), "360"}, {CounterField(12), "2024-3-7"}});
    // The values are those of the overdue battery case above, so only the hidden counter rows can
    // remove the finding.
    reading.maintenance->countersShown = QList<bool>(config::CountersCount, false);
    EXPECT_TRUE(Of(reading, "battery").empty());
}

TEST(VisitFindings, ClockProblemsAndKeysInWords) {
    VisitReading reading;
    const QDateTime computer(Today, QTime(12, 0, 0));
    // The controller's time comes first, the computer's second: 192 seconds behind reads as 3 min
    // 12 sec.
    reading.clock = ClockReading{computer.addSecs(-192), computer};
    reading.problems = config::ProblemsOfWord(0x0095); // 1, 3, 5, 8
    // Written, active and capacity, in that order. Free places are counted from the written keys,
    // 999 - 995 = 4, not from the 990 active ones.
    reading.keys = KeysReading{995, 990, 999};
    reading.notRead.push_back({VisitPart::Parameters, "контролерът не отговори на команда"});

    EXPECT_EQ(Of(reading, "clock")[0].reason,
              QStringLiteral("Часовник: изостава с 3 мин. 12 сек. спрямо компютъра"));
    EXPECT_EQ(Of(reading, "clock")[0].state, FindingState::Problem);
    const std::vector<Finding> problems = Of(reading, "problems");
    // One word gives two findings: bits 1 and 3 are problems, while 5 and 8 are reminders and
    // count only as Overdue. Problems come first.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].state, FindingState::Problem);
    EXPECT_EQ(problems[0].reason,
              QStringLiteral("Вдигнати проблеми (2): Грешен Ключ; Проблем при Отключване"));
    EXPECT_EQ(problems[1].state, FindingState::Overdue);
    EXPECT_EQ(problems[1].reason, QStringLiteral("Вдигнати напомняния (2): Напомняне за смяна на "
                                                 "акумулатор; Напомняне за профилактика"));
    EXPECT_EQ(Of(reading, "keys")[0].state, FindingState::Soon);
    EXPECT_EQ(Of(reading, "keys")[0].reason,
              QStringLiteral("Ключове: 995 записани (990 активни), свободни 4 от 999: паметта за "
                             "ключове е почти пълна"));
    EXPECT_EQ(Of(reading, "notRead")[0].reason,
              QStringLiteral("Не се прочете: параметри (контролерът не отговори на команда)"));
    // The clock and the raised problems outweigh the Soon and Overdue findings beside them.
    EXPECT_EQ(WorstState(VisitFindings(reading, Today)), FindingState::Problem);

    // 40 seconds ahead is still within what counts as a correct clock.
    reading.clock = ClockReading{computer.addSecs(40), computer};
    reading.problems = config::ProblemBits{};
    EXPECT_EQ(Of(reading, "clock")[0].state, FindingState::Ok);
    // With no bit raised the topic still gets its finding, which says so in words.
    EXPECT_EQ(Of(reading, "problems")[0].reason,
              QStringLiteral("Няма вдигнати проблеми и напомняния"));
}

TEST(VisitFindings, DurationsGrowTheirUnits) {
    EXPECT_EQ(DurationText(0), QStringLiteral("0 сек."));
    EXPECT_EQ(DurationText(192), QStringLiteral("3 мин. 12 сек."));
    EXPECT_EQ(DurationText(7200), QStringLiteral("2 ч. 0 мин."));
    // At most two units are shown, the largest first, and the rest is dropped: here the 5 seconds
    // disappear. A zero second unit stays, as in 7200 above.
    EXPECT_EQ(DurationText(86400 + 4 * 3600 + 5), QStringLiteral("1 ден 4 ч."));
}

// DoneText takes a whole frame as hex text, so the codec builds it here and the tests state only
// command and payload.
std::string Frame(std::uint8_t command, const protocol::Bytes& payload) {
    return protocol::BytesToHex(protocol::BuildFrame(command, {0xA5, 0xA5}, payload));
}

// The second argument is what register 04 held when it was read just before, or nullopt. Going
// from 05 to 45 adds the bit 40, which names the service request; without the earlier value that
// bit cannot be told from the others.
TEST(VisitLog, ConfirmedWritesInWords) {
    // The bytes are binary, not decimal digits: 18 hex is 24, so the year is 2024, and 0E 1E 00 is
    // 14:30:00.
    EXPECT_EQ(DoneText(Frame(0xF9, {0x18, 0x03, 0x07, 0x05, 0x0E, 0x1E, 0x00}), std::nullopt),
              QStringLiteral("Часовникът е сверен на 2024-03-07 14:30:00"));
    // Key places count from 0 in the frame and from 1 in the text: 29 hex is 41, shown as № 42.
    EXPECT_EQ(DoneText(Frame(0x68, {0x00, 0x29, 0x00}), std::nullopt),
              QStringLiteral("Изтрит ключ № 42"));
    // A service request writes register 04 back with one bit more than it read.
    EXPECT_EQ(DoneText(Frame(0xF2, {0x04, 0x45, 0x00}), std::uint8_t{0x05}),
              QStringLiteral("Заявка за сервиз: Сменен Акумулатор"));
    // A functions write of register 04 (no 02/04 right before) is no service request.
    EXPECT_EQ(DoneText(Frame(0xF2, {0x04, 0x45, 0x00}), std::nullopt), std::nullopt);
    // A command without a sentence of its own gives nullopt, not an empty text.
    EXPECT_EQ(DoneText(Frame(0x57, {0x00}), std::nullopt), std::nullopt);
}

} // namespace
} // namespace zrt::visit
