/*
 * Writes the offset by hand, its sign read before abs() drops it: -12600 seconds is 210 minutes,
 * hence "-03:30".
 */
#include "platform/IsoTime.h"

#include <cstdlib>

namespace zrt::platform {

QString IsoWithOffset(const QDateTime& local) {
    const int offset = local.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace zrt::platform
