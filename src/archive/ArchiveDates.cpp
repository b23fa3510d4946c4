/*
 * Reads a query date as a day first, then as a month, and words the complaint for text that is
 * neither.
 */
#include "archive/ArchiveDates.h"

namespace zrt::archive {

std::optional<QDate> ParseQueryDate(const QString& text, DateBound bound) {
    const QString trimmed = text.trimmed();
    const QDate day = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
    if (day.isValid())
        return day;
    const QDate month = QDate::fromString(trimmed, QStringLiteral("yyyy-MM"));
    if (!month.isValid())
        return std::nullopt;
    // As an end, 2025-02 becomes 2025-03-01 less one day, 2025-02-28, so month lengths and leap
    // years work out by themselves.
    return bound == DateBound::From ? month : month.addMonths(1).addDays(-1);
}

QString BadDateMessage(const QString& text) {
    return QStringLiteral("„%1“ не е дата: въведете ГГГГ-ММ-ДД (например 2025-03-31) или "
                          "ГГГГ-ММ за цял месец")
        .arg(text);
}

} // namespace zrt::archive
