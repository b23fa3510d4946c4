#include "platform/LastPort.h"

#include <QDir>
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

QString LastPortFileBeside(const QString& settingsFile) {
    return QFileInfo(settingsFile).dir().filePath(QStringLiteral("last-port.ini"));
}

} // namespace zrt::platform
