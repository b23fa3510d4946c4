/*
 * Parses local time and date texts and writes them in ISO 8601, handing unparsable text back
 * untouched.
 */
#include "cli/MachineTime.h"

namespace zrt::cli {

QString IsoWithOffset(const QString& localText) {
    QString text = localText.trimmed();
    // With the space turned into T, one format serves both spellings.
    text.replace(u' ', u'T');
    const QDateTime local = QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    return local.isValid() ? IsoWithOffset(local) : localText;
}

QString IsoDate(const QString& yearMonthDay) {
    const QDate date = QDate::fromString(yearMonthDay.trimmed(), QStringLiteral("yyyy-M-d"));
    return date.isValid() ? date.toString(Qt::ISODate) : yearMonthDay;
}

} // namespace zrt::cli
