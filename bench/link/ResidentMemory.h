// The resident memory of this process, for the benchmarks that watch a long run grow.
#pragma once

#include <QByteArray>
#include <QFile>

namespace zrt::bench {

// VmRSS from /proc in MiB; 0 where /proc cannot be read.
inline double ResidentMiB() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) {
        return 0.0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    return 0.0;
}

} // namespace zrt::bench
