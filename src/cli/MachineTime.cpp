#include "MachineTime.h"

#include <cstdlib>

namespace zrt::cli {

QString IsoWithOffset(const QDateTime& local) {
    const int offset = local.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString IsoWithOffset(const QString& localText) {
    QString text = localText.trimmed();
    text.replace(u' ', u'T');
    const QDateTime local = QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    return local.isValid() ? IsoWithOffset(local) : localText;
}

QString IsoDate(const QString& yearMonthDay) {
    const QDate date = QDate::fromString(yearMonthDay.trimmed(), QStringLiteral("yyyy-M-d"));
    return date.isValid() ? date.toString(Qt::ISODate) : yearMonthDay;
}

} // namespace zrt::cli
