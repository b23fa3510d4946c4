// A time as every machine output writes it (zrt's CSV and JSON, backups, the fleet's rows):
// ISO 8601 with its offset from UTC written out, never "Z" nor left off.
#pragma once

#include <QDateTime>
#include <QString>

namespace zrt::platform {

// "2026-12-15T23:58:58+02:00" for a time in the computer's zone (or one with its own offset).
QString IsoWithOffset(const QDateTime& local);

} // namespace zrt::platform
