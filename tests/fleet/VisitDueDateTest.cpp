// A visit's battery and maintenance findings carry the day they fall due into the archive, which
// the fleet counts its days left from; a finding that names no day carries none.
#include "visit/core/FindingsFiling.h"
#include "visit/core/VisitFindings.h"

#include <gtest/gtest.h>
#include <map>

namespace zrt::visit {
namespace {

using config::CounterField;
using config::CriterionField;

TEST(VisitDueDate, DatedServicesFileTheirDueDay) {
    VisitReading reading;
    MaintenanceReading maintenance;
    const auto set = [&](int field, const char* text) {
        maintenance.fields[static_cast<std::size_t>(field)] = QString::fromLatin1(text);
    };
    set(CriterionField(1), "360");
    set(CounterField(12), "2024-3-7");
    set(CriterionField(2), "180");
    set(CounterField(13), "Грешна");
    reading.maintenance = maintenance;
    const std::vector<Finding> findings = VisitFindings(reading, QDate(2025, 7, 5));
    const archive::VisitRecord record = VisitRecordOf(reading, findings);
    std::map<QString, QString> dueOn;
    for (const archive::StoredFinding& finding : record.findings)
        dueOn[finding.topic] = finding.dueOn;
    EXPECT_EQ(dueOn[QStringLiteral("battery")], QStringLiteral("2025-03-02"));
    EXPECT_EQ(dueOn[QStringLiteral("maintenance")], QString())
        << "a date the controller holds that makes no day";
}

} // namespace
} // namespace zrt::visit
