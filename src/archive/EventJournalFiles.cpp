/*
 * Works on raw POSIX descriptors: a loop that finishes partial and interrupted writes, a
 * best-effort folder flush that reports nothing, and a backward scan for the last newline.
 */
#include "archive/EventJournalFiles.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zrt::archive {

bool WriteAll(int fd, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t put =
            ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            // A write that returns 0 leaves errno unset, so it is given a value for callers that
            // report it.
            if (put == 0)
                errno = ENOSPC;
            return false;
        }
        written += put;
    }
    return true;
}

void SyncFolderOf(const QString& path) {
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

off_t WholeLinesLength(int fd, off_t size) {
    char last = '\n';
    if (size == 0 || ::pread(fd, &last, 1, size - 1) != 1 || last == '\n')
        return size;
    // For "ab\ncd" (size 5) the scan goes from 4 to 3, finds the newline at 2 and returns 3.
    off_t at = size - 1;
    while (at > 0) {
        char byte = 0;
        if (::pread(fd, &byte, 1, at - 1) != 1 || byte == '\n')
            break;
        --at;
    }
    return at;
}

} // namespace zrt::archive
