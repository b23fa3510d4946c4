/*
 * Runs a piece of work with the process's standard error turned into a temporary file and returns
 * the text that arrived there.
 */
#include "StandardError.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <unistd.h>

namespace zrt::archive::testing {

QString StandardErrorOf(const std::function<void()>& work) {
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("stderr")));
    if (!file.open(QIODevice::ReadWrite))
        return QStringLiteral("(no file to catch standard error in: ") + file.errorString() + u')';
    // Text buffered earlier must go to the old target; the second flush brings the work's own text
    // into the file.
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(file.handle(), STDERR_FILENO);
    work();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    file.seek(0);
    return QString::fromUtf8(file.readAll());
}

} // namespace zrt::archive::testing
