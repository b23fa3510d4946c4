#include "LastPort.h"

#include <QFileInfo>

namespace zrt::platform {

LastPort::LastPort(QString path)
    : port_(std::move(path), QStringLiteral("LastPort"), QStringLiteral("Port")) {}

QString PortAtStart(const QString& commandLinePort, const QString& remembered,
                    const QList<PortEntry>& ports) {
    if (!commandLinePort.isEmpty())
        return commandLinePort;
    if (remembered.isEmpty())
        return {};
    for (const PortEntry& entry : ports) {
        if (entry.portName == remembered || QStringLiteral("/dev/") + entry.portName == remembered)
            return remembered;
    }
    // A pseudo-terminal or a by-id link is not listed; it counts while its path is there.
    return remembered.contains(u'/') && QFileInfo::exists(remembered) ? remembered : QString();
}

} // namespace zrt::platform
