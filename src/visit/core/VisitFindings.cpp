/*
 * Turns the parts of a visit's reading into a flat list of findings, each with a topic, a state
 * and a sentence of explanation. VisitFindings goes through the parts in a fixed order and hands
 * each one that was read to a helper, which appends to the same vector. The maintenance rows are
 * reached through the Rows view, which hides the rows the reading marks as not shown. Nothing is
 * kept between calls and the day is passed in, so the result depends on the arguments alone.
 */
#include "visit/core/VisitFindings.h"

#include "config/core/ClockDifference.h"
#include "config/core/ProblemRows.h"
#include "platform/CountPhrase.h"

#include <algorithm>

namespace zrt::visit {

namespace {

using config::CounterField;
using config::CriterionField;

// Conditions that remind of a due service rather than report a fault.
bool IsReminder(int condition) {
    // Condition numbers count from 1: ProblemsFinding tests bit n - 1 for condition n, so these
    // three are bits 4, 7 and 11.
    return condition == 5 || condition == 8 || condition == 12;
}

// "  1. Грешен Ключ" without its number.
QString ConditionName(int condition) {
    // The condition must be at least 1, since 0 would wrap round to a huge index.
    const QString caption =
        QString::fromUtf8(config::ProblemRows[static_cast<std::size_t>(condition - 1)].caption)
            .trimmed();
    // The first ". " ends the number: in "1. Грешен Ключ" the dot is at 1 and the name starts at
    // 3. A caption without one is used whole.
    const int dot = caption.indexOf(QStringLiteral(". "));
    return dot < 0 ? caption : caption.mid(dot + 2).trimmed();
}

QString Days(qint64 days) {
    return platform::CountPhrase(days, platform::counted::Days);
}

// An empty field or text such as "12a" gives no value instead of 0, so a caller can tell a missing
// number from a real zero.
std::optional<qint64> Number(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Looks up maintenance rows by their number from 1, while the shown flags are indexed from 0. It
// holds only a reference, so the reading must outlive it.
struct Rows {
    const MaintenanceReading& m;
    // A row past the end of the flags counts as shown, so a reading without flags hides nothing.
    bool Criterion(int row) const { return m.criteriaShown.value(row - 1, true); }
    bool Counter(int row) const { return m.countersShown.value(row - 1, true); }
    std::optional<qint64> CriterionValue(int row) const {
        return Criterion(row) ? Number(m.fields[static_cast<std::size_t>(CriterionField(row))])
                              : std::nullopt;
    }
    // No value means that the row is hidden or that its text is not a number; the callers treat
    // both as nothing to judge.
    std::optional<qint64> CounterValue(int row) const {
        return Counter(row) ? Number(m.fields[static_cast<std::size_t>(CounterField(row))])
                            : std::nullopt;
    }
    // Unlike the two value methods this one does not look at the shown flag, so VisitFindings asks
    // Counter(row) first.
    const QString& DateText(int counterRow) const {
        return m.fields[static_cast<std::size_t>(CounterField(counterRow))];
    }
};

// The sign gives only the direction and the size decides the state. A difference of 60 seconds is
// still Ok; -75 is a problem that reads "изостава с 1 мин. 15 сек.".
void ClockFinding(const ClockReading& clock, std::vector<Finding>& out) {
    const qint64 difference = config::ClockDifferenceSeconds(clock.controller, clock.computer);
    const qint64 size = std::abs(difference);
    Finding finding{QStringLiteral("clock"), FindingState::Ok, {}};
    if (size <= ClockToleranceSeconds) {
        finding.reason = QStringLiteral("Часовник: разлика с компютъра %1").arg(DurationText(size));
    } else {
        finding.state = FindingState::Problem;
        finding.reason =
            QStringLiteral("Часовник: %1 с %2 спрямо компютъра")
                .arg(difference < 0 ? QStringLiteral("изостава") : QStringLiteral("избързва"))
                .arg(DurationText(size));
    }
    out.push_back(finding);
}

// Gives one Ok finding when no bit is set, otherwise up to two with the same topic: faults as
// Problem, then reminders as Overdue. Reminders alone therefore never raise the visit to Problem.
void ProblemsFinding(const config::ProblemBits& problems, std::vector<Finding>& out) {
    QStringList faults;
    QStringList reminders;
    for (int n = 1; n <= config::ProblemCount; ++n) {
        // The conditional yields the chosen list itself and not a copy, so the name is added to
        // faults or reminders in place.
        if (problems.test(static_cast<std::size_t>(n - 1)))
            (IsReminder(n) ? reminders : faults) << ConditionName(n);
    }
    if (faults.isEmpty() && reminders.isEmpty()) {
        out.push_back({QStringLiteral("problems"), FindingState::Ok,
                       QStringLiteral("Няма вдигнати проблеми и напомняния")});
        return;
    }
    if (!faults.isEmpty())
        out.push_back({QStringLiteral("problems"), FindingState::Problem,
                       QStringLiteral("Вдигнати проблеми (%1): %2")
                           .arg(faults.size())
                           .arg(faults.join(QStringLiteral("; ")))});
    if (!reminders.isEmpty())
        out.push_back({QStringLiteral("problems"), FindingState::Overdue,
                       QStringLiteral("Вдигнати напомняния (%1): %2")
                           .arg(reminders.size())
                           .arg(reminders.join(QStringLiteral("; ")))});
}

// A date that a reminder follows by `days`: overdue once passed, soon within SoonDays.
void DueDateFinding(const QString& topic, const QString& what, const QString& doneWord,
                    const QString& dateText, std::optional<qint64> days, const QDate& today,
                    std::vector<Finding>& out) {
    // Without a positive interval there is no reminder to follow, so the date is not looked at
    // either and an invalid one goes unreported.
    if (!days || *days <= 0)
        return;
    const QDate done = MaintenanceDate(dateText);
    if (!done.isValid()) {
        out.push_back({topic, FindingState::Problem,
                       QStringLiteral("%1: датата в контролера не е валидна (%2)")
                           .arg(what, dateText.isEmpty() ? QStringLiteral("няма") : dateText)});
        return;
    }
    const QDate due = done.addDays(*days);
    // Negative once the due day has passed. Done on 2024-03-07 with 360 days falls due on
    // 2025-03-02; seen on 2025-06-30 that leaves -120, reported as 120 days overdue.
    const qint64 left = today.daysTo(due);
    const QString head = QStringLiteral("%1: %2 %3, напомняне след %4: ")
                             .arg(what, doneWord, done.toString(Qt::ISODate), Days(*days));
    // On the due day itself left is 0, which is Soon and not yet Overdue; 30 days left is still
    // Soon and 31 is Ok.
    if (left < 0)
        out.push_back({topic, FindingState::Overdue,
                       head + QStringLiteral("просрочено с ") + Days(-left), due});
    else if (left <= SoonDays)
        out.push_back(
            {topic, FindingState::Soon, head + QStringLiteral("дължимо след ") + Days(left), due});
    else
        out.push_back(
            {topic, FindingState::Ok, head + QStringLiteral("остават ") + Days(left), due});
}

// Ties one counter row to the criterion rows that limit it; all the numbers are rows from 1, as
// Rows expects them.
struct CycleLimit {
    const char* what;
    int counter;
    int remind; // criterion row, 0 for none
    int stop;   // criterion row
};

// The unlocking and locking counters of a pair share their criteria. Counter rows 1 and 6 come
// twice, against stop rows 5 and 10, so one counter can give two findings; the entries with remind
// 0 can be Soon or Problem but never Overdue.
constexpr CycleLimit CycleLimits[] = {
    {"Брояч на циклите при отключване", 1, 4, 5},
    {"Брояч на циклите при заключване", 6, 4, 5},
    {"Цикли с проблем при отключване", 3, 8, 9},
    {"Цикли с проблем при заключване", 8, 8, 9},
    {"Последователни цикли с проблем при отключване", 4, 6, 7},
    {"Последователни цикли с проблем при заключване", 9, 6, 7},
    {"Цикли до основен преглед (отключване)", 1, 0, 10},
    {"Цикли до основен преглед (заключване)", 6, 0, 10},
};

// The limits that are near or reached, one finding each; the rest in one line.
void CycleFindings(const Rows& rows, std::vector<Finding>& out) {
    // Starts below 0 so that a counter at 0 % can still be named, and so that -1 at the end means
    // that no counter was left for the closing line.
    int highest = -1;
    QString highestWhat;
    for (const CycleLimit& limit : CycleLimits) {
        const auto value = rows.CounterValue(limit.counter);
        const auto stop = rows.CriterionValue(limit.stop);
        // A missing or zero stop limit switches the check off; the test also keeps the division
        // below from dividing by zero.
        if (!value || !stop || *stop <= 0)
            continue;
        // A reminder row that is hidden or unreadable becomes 0, which counts as no reminder,
        // while the stop limit is still checked.
        const qint64 remind = limit.remind > 0 ? rows.CriterionValue(limit.remind).value_or(0) : 0;
        const bool reminding = remind > 0 && *value >= remind;
        // Whole percent, rounded down: 899 of 1000 is 89 and stays below SoonPercent, 900 is 90
        // and reaches it.
        const int percent = static_cast<int>(*value * 100 / *stop);
        const QString numbers = QStringLiteral("%1 от %2").arg(*value).arg(*stop);
        const QString what = QString::fromUtf8(limit.what);
        // Reaching the stop limit is tested first, because such a value also passes the percent
        // test below and would be reported as merely Soon or Overdue.
        if (*value >= *stop) {
            out.push_back(
                {QStringLiteral("cycles"), FindingState::Problem,
                 QStringLiteral("%1: границата за спиране е достигната (%2)").arg(what, numbers)});
        } else if (percent >= SoonPercent || reminding) {
            // The reminder outranks the percentage: with stop 1000 and remind 800, a value of 850
            // is Overdue at 85 %, while 920 with remind 950 is only Soon.
            out.push_back({QStringLiteral("cycles"),
                           reminding ? FindingState::Overdue : FindingState::Soon,
                           QStringLiteral("%1: %2 % от границата за спиране (%3)")
                               .arg(what)
                               .arg(percent)
                               .arg(numbers)});
        } else if (percent > highest) {
            // Only a strictly higher percentage replaces the name, so on a tie the earlier entry
            // of the table is kept.
            highest = percent;
            highestWhat = what;
        }
    }
    if (highest >= 0)
        out.push_back({QStringLiteral("cycles"), FindingState::Ok,
                       QStringLiteral("Останалите броячи са под границите (най-висок: %1, %2 %)")
                           .arg(highestWhat)
                           .arg(highest)});
}

void KeysFinding(const KeysReading& keys, std::vector<Finding>& out) {
    Finding finding{
        QStringLiteral("keys"), FindingState::Ok,
        QStringLiteral("Ключове: %1 записани (%2 активни)").arg(keys.total).arg(keys.active)};
    // Without a known capacity only the counts are told and the state stays Ok.
    if (keys.capacity > 0) {
        // Held at 0, so a total above the capacity does not show a negative number of free places.
        finding.reason += QStringLiteral(", свободни %1 от %2")
                              .arg(std::max(0, keys.capacity - keys.total))
                              .arg(keys.capacity);
        if (keys.total >= keys.capacity) {
            finding.state = FindingState::Problem;
            finding.reason += QStringLiteral(": паметта за ключове е пълна");
        } else if (keys.total * 100 >= keys.capacity * SoonPercent) {
            // The percentages are compared by multiplying both sides, which avoids rounding: 899
            // of 1000 stays Ok, 900 is Soon. A full memory would pass this test too, so it is
            // handled before.
            finding.state = FindingState::Soon;
            finding.reason += QStringLiteral(": паметта за ключове е почти пълна");
        }
    }
    out.push_back(finding);
}

} // namespace

QString StateWord(FindingState state) {
    switch (state) {
    case FindingState::Ok:
        return QStringLiteral("наред");
    case FindingState::Soon:
        return QStringLiteral("скоро");
    case FindingState::Overdue:
        return QStringLiteral("просрочено");
    case FindingState::Problem:
        return QStringLiteral("проблем");
    }
    // Reached only by a value outside the enumeration. Leaving out a default case lets the
    // compiler warn when a new state is not handled.
    return {};
}

QString StateName(FindingState state) {
    switch (state) {
    case FindingState::Ok:
        return QStringLiteral("ok");
    case FindingState::Soon:
        return QStringLiteral("soon");
    case FindingState::Overdue:
        return QStringLiteral("overdue");
    case FindingState::Problem:
        return QStringLiteral("problem");
    }
    return {};
}

// Shows at most two units and drops the rest without rounding: 7325 gives "2 ч. 2 мин." and loses
// 5 seconds. It expects a size and not a signed difference, which is why ClockFinding passes the
// absolute value.
QString DurationText(qint64 seconds) {
    const qint64 days = seconds / 86400;
    const qint64 hours = seconds % 86400 / 3600;
    const qint64 minutes = seconds % 3600 / 60;
    const qint64 rest = seconds % 60;
    if (days > 0)
        return Days(days) + QStringLiteral(" %1 ч.").arg(hours);
    if (hours > 0)
        return QStringLiteral("%1 ч. %2 мин.").arg(hours).arg(minutes);
    if (minutes > 0)
        return QStringLiteral("%1 мин. %2 сек.").arg(minutes).arg(rest);
    return QStringLiteral("%1 сек.").arg(rest);
}

QDate MaintenanceDate(const QString& text) {
    const QStringList parts = text.split(u'-');
    if (parts.size() != 3)
        return {};
    bool y = false;
    bool m = false;
    bool d = false;
    // The parts are read as numbers, so "2024-3-7" needs no leading zeros. A failed toInt gives 0,
    // and the flags make sure that such a date is never returned; a day like 2024-2-30 is invalid
    // by QDate itself.
    const QDate date(parts[0].toInt(&y), parts[1].toInt(&m), parts[2].toInt(&d));
    return y && m && d ? date : QDate();
}

// A part without a value adds no finding here; it shows up only if the reading names it in
// notRead. Parts that were not offered are left out entirely.
std::vector<Finding> VisitFindings(const VisitReading& reading, const QDate& today) {
    std::vector<Finding> out;
    if (reading.problems)
        ProblemsFinding(*reading.problems, out);
    if (reading.maintenance) {
        const Rows rows{*reading.maintenance};
        // Counter row 12 holds the battery date and criterion row 1 its interval in days; row 13
        // and criterion 2 do the same for the maintenance.
        if (rows.Counter(12))
            DueDateFinding(QStringLiteral("battery"), QStringLiteral("Акумулатор"),
                           QStringLiteral("сменен"), rows.DateText(12), rows.CriterionValue(1),
                           today, out);
        if (rows.Counter(13))
            DueDateFinding(QStringLiteral("maintenance"), QStringLiteral("Профилактика"),
                           QStringLiteral("направена"), rows.DateText(13), rows.CriterionValue(2),
                           today, out);
        CycleFindings(rows, out);
    }
    if (reading.clock)
        ClockFinding(*reading.clock, out);
    if (reading.keys)
        KeysFinding(*reading.keys, out);
    if (reading.events)
        out.push_back({QStringLiteral("events"), FindingState::Ok,
                       QStringLiteral("Събития в паметта: %1").arg(reading.events->pointer)});
    // An unread part counts as a Problem, so a visit that stopped early cannot come out as Ok
    // overall.
    for (const NotRead& missing : reading.notRead)
        out.push_back({QStringLiteral("notRead"), FindingState::Problem,
                       QStringLiteral("Не се прочете: %1 (%2)")
                           .arg(PartCaption(missing.part), missing.reason)});
    return out;
}

// Compares the enumerators by value, so FindingState must stay ordered from mildest to worst; a
// new state has to be put in at its rank.
FindingState WorstState(const std::vector<Finding>& findings) {
    FindingState worst = FindingState::Ok;
    for (const Finding& finding : findings)
        worst = std::max(worst, finding.state);
    return worst;
}

} // namespace zrt::visit
