/*
 * Puts bytes on disk for code that reads from a path, aborting the process if any step fails.
 */
#include "ScratchFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace zrt::fuzz {

QString WriteScratchFile(const QString& name, const QByteArray& content) {
    // Static, so the folder outlives the call and the returned path stays usable.
    static QTemporaryDir folder;
    if (!folder.isValid())
        std::abort();
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        std::abort();
    return path;
}

} // namespace zrt::fuzz
