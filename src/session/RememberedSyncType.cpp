/*
 * Keeps one sync type per port as text: the port is resolved to an absolute path, that path names
 * the entry, and the value is the type's name rather than its number. Read turns the name back
 * into an index through SyncIndexNamed, so a word that matches no known type counts as nothing
 * remembered. The object holds only the path of the file; each call builds its own entry.
 */
#include "session/RememberedSyncType.h"

#include "link/core/SyncType.h"
#include "platform/PosixSerialPort.h"
#include "platform/RememberedText.h"

#include <QFileInfo>

namespace zrt::session {

namespace {

const QString Section = QStringLiteral("SyncType");

// ttyUSB0, /dev/ttyUSB0 and a relative path to it are one port; a link (by-id, the simulator's)
// is a port of its own, as the user names it.
QString PortKey(const QString& port) {
    const std::string path = platform::PosixSerialPort::ResolvePortPath(port.toStdString());
    return QFileInfo(QString::fromStdString(path)).absoluteFilePath();
}

platform::RememberedText Entry(const QString& path, const QString& port) {
    return platform::RememberedText(path, Section, PortKey(port));
}

} // namespace

RememberedSyncType::RememberedSyncType(QString path) : path_(std::move(path)) {}

std::optional<int> RememberedSyncType::Read(const QString& port) const {
    const std::optional<int> syncIndex = SyncIndexNamed(Entry(path_, port).Read());
    // "Auto" is a proper name to SyncIndexNamed, which finds it, but it names no detected type, so
    // it is turned into "none" here.
    if (syncIndex == static_cast<int>(link::SyncType::Auto))
        return std::nullopt;
    return syncIndex;
}

bool RememberedSyncType::Remember(const QString& port, int syncIndex, QString* error) const {
    const std::string_view name = link::SyncTypeName(syncIndex);
    return Entry(path_, port)
        .Remember(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())), error);
}

std::optional<int> SyncIndexNamed(const QString& name) {
    for (int syncIndex = 0; syncIndex < link::SyncTypeCount; ++syncIndex) {
        const std::string_view known = link::SyncTypeName(syncIndex);
        if (name.compare(QLatin1String(known.data(), static_cast<qsizetype>(known.size())),
                         Qt::CaseInsensitive) == 0)
            return syncIndex;
    }
    return std::nullopt;
}

} // namespace zrt::session
