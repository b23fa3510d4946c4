#include "LastPort.h"

#include "RegistryStore.h"

#include <QFileInfo>

namespace zrt::platform {

namespace {

const QStringList PortKey{QStringLiteral("LastPort")};
const QString PortValue = QStringLiteral("Port");

} // namespace

LastPort::LastPort(QString path) : path_(std::move(path)) {}

QString LastPort::Read() const {
    RegistryStore store(path_);
    QString error;
    if (!store.load(&error))
        return {};
    return store.readString(PortKey, PortValue).value_or(QString()).trimmed();
}

bool LastPort::Remember(const QString& port, QString* error) const {
    RegistryStore store(path_);
    store.writeString(PortKey, PortValue, port);
    return store.save(error);
}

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
