// The findings of a visit: a short list of what a technician should know, each with its state
// as a word and the reason in words ("Акумулатор: сменен 2024-03-07, напомняне след 360 дни:
// просрочено с 120 дни"). Pure functions of what was read and of the day of the visit.
#pragma once

#include "visit/core/VisitReading.h"

#include <QDate>
#include <QString>
#include <vector>

namespace zrt::visit {

enum class FindingState { Ok, Soon, Overdue, Problem };

// "наред", "скоро", "просрочено", "проблем".
QString StateWord(FindingState state);
// "ok", "soon", "overdue", "problem": the state in the JSON form and the archive.
QString StateName(FindingState state);

struct Finding {
    // What the finding is about, one name per kind: "clock", "problems", "battery",
    // "maintenance", "cycles", "keys", "events", "notRead".
    QString topic;
    FindingState state = FindingState::Ok;
    QString reason;
    // The day a dated service (battery, maintenance) falls due; invalid for other findings.
    QDate due{};
};

// A clock this far from the computer's (either way) is a problem.
inline constexpr qint64 ClockToleranceSeconds = 60;
// A date or a limit this close is "скоро".
inline constexpr qint64 SoonDays = 30;
inline constexpr int SoonPercent = 90;

// "3 мин. 12 сек.", "2 ч. 0 мин.", "1 ден 4 ч.": the larger units appear once they are reached.
QString DurationText(qint64 seconds);

// The date of a maintenance date field ("2024-3-7"), or an invalid date ("Грешна", empty).
QDate MaintenanceDate(const QString& text);

std::vector<Finding> VisitFindings(const VisitReading& reading, const QDate& today);

// The worst state among the findings (Ok for none).
FindingState WorstState(const std::vector<Finding>& findings);

} // namespace zrt::visit
