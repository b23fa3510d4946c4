#include "platform/CheckedWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zrt::platform {

namespace {

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

// 0 when every byte went out, else the errno of the write that failed. A short write is not an
// error by itself: the next call tells whether the disk is full or the size limit reached.
int WriteAll(int descriptor, QByteArrayView bytes) {
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return ENOSPC;
        data += written;
        left -= written;
    }
    return 0;
}

// The file a replacement puts in place: the one a symbolic link names, so that the link stays.
QString FollowLinks(const QString& path) {
    const QFileInfo info(path);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// A rename is on the disk only once the folder that holds the name is; a failure here leaves the
// new file in place, so it is not reported.
void SyncFolder(const QString& folder) {
    const int descriptor = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

} // namespace

FileReplacement::FileReplacement(QString path) : path_(std::move(path)) {}

FileReplacement::~FileReplacement() {
    Cancel();
}

bool FileReplacement::Fail(int errnoValue) {
    if (!failure_)
        failure_ = WriteFailure{path_, errnoValue};
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
    if (!temporary_.isEmpty())
        ::unlink(Native(temporary_).constData());
    temporary_.clear();
    return false;
}

bool FileReplacement::Open() {
    target_ = FollowLinks(path_);
    struct stat old {};
    const bool exists = ::stat(Native(target_).constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return Fail(EISDIR);
    if (exists && ::access(Native(target_).constData(), W_OK) != 0)
        return Fail(errno);
    const QFileInfo target(target_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name =
            QStringLiteral("%1/.%2.%3")
                .arg(target.absolutePath(), target.fileName())
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        descriptor_ =
            ::open(Native(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ >= 0) {
            temporary_ = name;
            break;
        }
        if (errno != EEXIST)
            return Fail(errno);
    }
    if (descriptor_ < 0)
        return Fail(EEXIST);
    if (exists && ::fchmod(descriptor_, old.st_mode & 07777) != 0)
        return Fail(errno);
    return true;
}

bool FileReplacement::Write(QByteArrayView bytes) {
    if (failure_ || committed_)
        return false;
    if (descriptor_ < 0 && !Open())
        return false;
    if (const int error = WriteAll(descriptor_, bytes))
        return Fail(error);
    return true;
}

bool FileReplacement::Commit() {
    if (failure_ || committed_)
        return false;
    if (descriptor_ < 0 && !Open())
        return false;
    // The data must be on the disk before the name points at it, or a power cut could leave an
    // empty file under the old name.
    if (::fsync(descriptor_) != 0)
        return Fail(errno);
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0)
        return Fail(errno);
    if (::rename(Native(temporary_).constData(), Native(target_).constData()) != 0)
        return Fail(errno);
    temporary_.clear();
    committed_ = true;
    SyncFolder(QFileInfo(target_).absolutePath());
    return true;
}

void FileReplacement::Cancel() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
    if (!temporary_.isEmpty())
        ::unlink(Native(temporary_).constData());
    temporary_.clear();
}

std::optional<WriteFailure> ReplaceFile(const QString& path, QByteArrayView bytes) {
    FileReplacement file(path);
    if (file.Write(bytes) && file.Commit())
        return std::nullopt;
    return file.Failure();
}

LineAppender::~LineAppender() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

bool LineAppender::Fail(int errnoValue) {
    if (!failure_)
        failure_ = WriteFailure{path_, errnoValue};
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
    return false;
}

bool LineAppender::Open(const QString& path, Start start) {
    path_ = path;
    failure_.reset();
    const int flags = O_RDWR | O_CREAT | O_CLOEXEC | (start == Start::Truncate ? O_TRUNC : 0);
    descriptor_ = ::open(Native(path).constData(), flags, 0666);
    if (descriptor_ < 0)
        return Fail(errno);
    const off_t size = ::lseek(descriptor_, 0, SEEK_END);
    if (size < 0)
        return Fail(errno);
    char last = '\n';
    if (size > 0 && ::pread(descriptor_, &last, 1, size - 1) != 1)
        return Fail(errno);
    return last == '\n' || Append("\n");
}

bool LineAppender::Append(QByteArrayView lines) {
    if (descriptor_ < 0)
        return false;
    const off_t start = ::lseek(descriptor_, 0, SEEK_END);
    if (start < 0)
        return Fail(errno);
    if (const int error = WriteAll(descriptor_, lines)) {
        // Half a line would be glued to the next one; what was whole before stays.
        ::ftruncate(descriptor_, start);
        return Fail(error);
    }
    return true;
}

bool LineAppender::Sync() {
    if (descriptor_ < 0)
        return false;
    return ::fdatasync(descriptor_) == 0 || Fail(errno);
}

bool LineAppender::Close() {
    if (descriptor_ < 0)
        return !failure_;
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return ::close(descriptor) == 0 || Fail(errno);
}

} // namespace zrt::platform
