// The low steps of a file that must last: whole writes that keep errno, a length cut back to the
// last whole line, and a folder entry flushed to disk. The event journal and zrt's output files
// share them.
#pragma once

#include <QString>
#include <sys/types.h>

namespace zrt::archive {

// Writes all of `bytes`; false with errno set (ENOSPC for a write that took nothing).
bool WriteAll(int fd, const QByteArray& bytes);
// A new or renamed file lasts a power failure only once its folder's entry is on disk too.
void SyncFolderOf(const QString& path);
// The length of the file up to its last whole line (`fd` open for reading).
off_t WholeLinesLength(int fd, off_t size);

} // namespace zrt::archive
