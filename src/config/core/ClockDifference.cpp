#include "config/core/ClockDifference.h"

#include "platform/CountPhrase.h"

#include <cmath>

namespace zrt::config {

namespace {

constexpr qint64 Minute = 60;
constexpr qint64 Hour = 60 * Minute;
constexpr qint64 Day = 24 * Hour;

} // namespace

qint64 ClockDifferenceSeconds(const QDateTime& controller, const QDateTime& computer) {
    const qint64 ms = computer.msecsTo(controller);
    return std::llround(static_cast<double>(ms) / 1000.0);
}

QString ClockDifferenceText(qint64 seconds) {
    QString sign;
    if (seconds > 0)
        sign = QStringLiteral("+");
    else if (seconds < 0)
        sign = QStringLiteral("-");
    qint64 left = std::llabs(seconds);
    QStringList parts;
    const qint64 days = left / Day;
    left %= Day;
    const qint64 hours = left / Hour;
    left %= Hour;
    const qint64 minutes = left / Minute;
    left %= Minute;
    if (days > 0)
        parts << platform::CountPhrase(days, platform::counted::Days);
    if (days > 0 || hours > 0)
        parts << QString::number(hours) + QStringLiteral(" ч.");
    if (days > 0 || hours > 0 || minutes > 0)
        parts << QString::number(minutes) + QStringLiteral(" мин.");
    parts << QString::number(left) + QStringLiteral(" сек.");
    return QStringLiteral("Разлика: ") + sign + parts.join(u' ');
}

} // namespace zrt::config
