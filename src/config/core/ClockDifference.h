// How far the controller's clock is from the computer's, as the clock window says it beside the
// controller's time: "Разлика: +9 сек." when the controller is nine seconds ahead.
#pragma once

#include <QDateTime>
#include <QString>

namespace zrt::config {

// The controller's clock minus the computer's, in whole seconds (rounded to the nearest).
qint64 ClockDifferenceSeconds(const QDateTime& controller, const QDateTime& computer);

// "Разлика: +9 сек.", "Разлика: 0 сек.", "Разлика: -2 мин. 5 сек.", "Разлика: +3 дни 4 ч. 0 мин.
// 0 сек.": minutes, hours and days appear once the difference reaches them.
QString ClockDifferenceText(qint64 seconds);

} // namespace zrt::config
