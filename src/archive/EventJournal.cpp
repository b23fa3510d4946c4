/*
 * Keeps event records in a local file, one JSON object per line, until the caller says they are no
 * longer needed. Append gives each record an id and returns once its line is synced to disk,
 * Pending reads back what is still there, and Release takes the ids and removes those records. The
 * three take the same exclusive lock on a neighbouring file, so they exclude each other between
 * threads and processes alike. A newline ends a record, and whatever follows the last newline is
 * not read as one.
 */
#include "archive/EventJournal.h"

#include "archive/EventJournalFiles.h"
#include "platform/SystemReason.h"
#include "settings/DataFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zrt::archive {

namespace {

constexpr char JournalFileName[] = "EventJournal.ndjson";

// The exclusive lock every journal operation holds, on a file of its own so that the journal
// itself can be replaced by a rename.
class JournalLock {
public:
    // Waits until the lock is free; a signal in between only restarts the wait. Each object opens
    // the file anew, and flock treats those as separate holders even within one process, so a
    // method that holds the lock must not call another that takes it: it would wait for itself.
    explicit JournalLock(const QString& journalPath) {
        const QByteArray path = QFile::encodeName(journalPath + QStringLiteral(".lock"));
        // O_CLOEXEC matters for the lock: a program started from here would otherwise inherit the
        // descriptor and keep the lock after this object has closed its own.
        fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            errno_ = errno;
            return;
        }
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                errno_ = errno;
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    // Closing the descriptor releases the lock. The lock file itself stays, since deleting it
    // would let two programs lock two different files under one name.
    ~JournalLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    JournalLock(const JournalLock&) = delete;
    JournalLock& operator=(const JournalLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    int Errno() const { return errno_; }

private:
    int fd_ = -1;
    int errno_ = 0;
};

// Sixteen hex digits of random bits, padded with zeros, then a counter, as in 00000000000000ff-3.
// The random part tells runs and programs apart, the counter tells apart the ids of one run.
QString NewId() {
    static std::atomic<quint32> counter{0};
    return QStringLiteral("%1-%2")
        .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'))
        .arg(counter++);
}

// Compact JSON writes a newline inside a text as an escape, so the only newline byte is the one
// added at the end, and Records can split on it. The keys have to match those in RecordOf, also
// for journals already on disk.
QByteArray LineOf(const JournalRecord& record) {
    const ArchivedEvent& event = record.event;
    const QJsonObject object{{"id", record.id},
                             {"site", record.site},
                             {"model", record.controller.model},
                             {"version", record.controller.version},
                             {"productionDate", record.controller.productionDate},
                             {"qc", record.controller.qcMark},
                             {"address", event.address},
                             {"stamp", static_cast<qint64>(event.stamp)},
                             {"time", event.occurredAt},
                             {"code", event.code},
                             {"key", event.keyNumber},
                             {"group", event.group},
                             {"event", event.event},
                             {"holder", event.holder}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<JournalRecord> RecordOf(const QByteArray& line) {
    const QJsonDocument document = QJsonDocument::fromJson(line);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    JournalRecord record;
    record.id = object.value("id").toString();
    // A record without an id could not be released, so it is not taken as one. Other missing
    // fields become empty or 0.
    if (record.id.isEmpty())
        return std::nullopt;
    record.site = object.value("site").toString();
    record.controller = {object.value("model").toString(), object.value("version").toString(),
                         object.value("productionDate").toString(), object.value("qc").toInt()};
    ArchivedEvent& event = record.event;
    event.address = object.value("address").toInt();
    // Read as 64 bits because toInt() gives 0 for a number outside int, and stamps go up to
    // 4294967295.
    event.stamp = static_cast<std::uint32_t>(object.value("stamp").toInteger());
    event.occurredAt = object.value("time").toString();
    event.code = object.value("code").toInt();
    event.keyNumber = object.value("key").toInt();
    event.group = object.value("group").toString();
    event.event = object.value("event").toString();
    event.holder = object.value("holder").toString();
    return record;
}

// The journal's bytes; empty when there is no journal. False with errno when it cannot be read.
bool ReadAll(const QString& path, QByteArray* bytes, int* error) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return true;
        *error = errno;
        return false;
    }
    char buffer[65536];
    // A read may bring less than the buffer holds, so the loop runs until one returns 0, the end
    // of the file.
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *error = errno;
            ::close(fd);
            return false;
        }
        if (got == 0)
            break;
        bytes->append(buffer, got);
    }
    ::close(fd);
    return true;
}

// Whole lines only: a line cut by a power failure in the middle of its write is no record.
std::vector<JournalRecord> Records(const QByteArray& bytes) {
    std::vector<JournalRecord> records;
    qsizetype start = 0;
    // For the bytes A, newline, B, newline, C this yields A and B; C has no newline after it and
    // is left out.
    for (qsizetype end = bytes.indexOf('\n'); end >= 0;
         start = end + 1, end = bytes.indexOf('\n', start)) {
        // A whole line that does not parse is passed over, and the lines after it are still read.
        if (std::optional<JournalRecord> record = RecordOf(bytes.mid(start, end - start)))
            records.push_back(std::move(*record));
    }
    return records;
}

QString LockFailure(const QString& path, int errnoValue) {
    return platform::WriteFailureText(path + QStringLiteral(".lock"), errnoValue);
}

// Replaces the journal with `bytes`, whole or not at all.
bool Replace(const QString& path, const QByteArray& bytes, QString* error) {
    // In the same folder as the journal, so that the rename stays within one file system and swaps
    // the files in one step. A temporary left by an interrupted run is emptied when it is opened.
    const QString temporary = path + QStringLiteral(".new");
    const QByteArray name = QFile::encodeName(temporary);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = platform::WriteFailureText(path, errno);
        return false;
    }
    // Synced before the rename: otherwise a power failure could leave the journal's name on a file
    // whose bytes had not reached the disk.
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved at once, because close may overwrite errno.
    const int why = errno;
    ::close(fd);
    if (!written || ::rename(name.constData(), QFile::encodeName(path).constData()) != 0) {
        *error = platform::WriteFailureText(path, written ? errno : why);
        ::unlink(name.constData());
        return false;
    }
    // The rename is a change to the folder, which the fsync of the file does not cover.
    SyncFolderOf(path);
    return true;
}

} // namespace

EventJournal::EventJournal(QString path) : path_(std::move(path)) {}

QString EventJournal::DefaultPath() {
    return settings::ProgramFile(QString::fromLatin1(JournalFileName));
}

// The records returned carry the new ids, which the caller needs for Release.
std::optional<std::vector<JournalRecord>>
EventJournal::Append(const QString& site, const ControllerIdentity& controller,
                     const std::vector<ArchivedEvent>& events, QString* error) {
    std::vector<JournalRecord> records;
    QByteArray bytes;
    // The lines are made before the lock is taken, so others wait only for the work on the file.
    // Without events neither the journal nor its lock file is created.
    for (const ArchivedEvent& event : events) {
        records.push_back({NewId(), site, controller, event});
        bytes += LineOf(records.back());
    }
    if (records.empty())
        return records;
    const JournalLock lock(path_);
    if (!lock.Held()) {
        *error = LockFailure(path_, lock.Errno());
        return std::nullopt;
    }
    const QByteArray name = QFile::encodeName(path_);
    // Asked before the open, which would create the file; a file that is new also needs its folder
    // synced.
    const bool existed = ::access(name.constData(), F_OK) == 0;
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = platform::WriteFailureText(path_, errno);
        return std::nullopt;
    }
    // The offset at which the new lines begin. If the file has 250 bytes and this gives 200, the
    // truncation below drops the last 50, so a torn line cannot run together with the first new
    // one.
    const off_t size = WholeLinesLength(fd, ::lseek(fd, 0, SEEK_END));
    bool written = ::ftruncate(fd, size) == 0 && ::lseek(fd, size, SEEK_SET) == size &&
                   WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int why = errno;
    if (!written) {
        // What did go in is cut off, so that the next append starts on a line of its own.
        if (::ftruncate(fd, size) == 0)
            ::fsync(fd);
    }
    ::close(fd);
    if (!written) {
        *error = platform::WriteFailureText(path_, why);
        return std::nullopt;
    }
    if (!existed)
        SyncFolderOf(path_);
    return records;
}

// Takes the exclusive lock although it only reads, so it does not see an append halfway through.
// The lock ends with the call: the result is the journal as it was then, in the order of its
// lines.
std::optional<std::vector<JournalRecord>> EventJournal::Pending(QString* error) const {
    const JournalLock lock(path_);
    if (!lock.Held()) {
        *error = LockFailure(path_, lock.Errno());
        return std::nullopt;
    }
    QByteArray bytes;
    int why = 0;
    if (!ReadAll(path_, &bytes, &why)) {
        *error = QStringLiteral("%1 не може да бъде прочетен: %2")
                     .arg(path_, platform::SystemReasonText(why));
        return std::nullopt;
    }
    return Records(bytes);
}

bool EventJournal::Release(const std::vector<QString>& ids, QString* error) {
    if (ids.empty())
        return true;
    const JournalLock lock(path_);
    if (!lock.Held()) {
        *error = LockFailure(path_, lock.Errno());
        return false;
    }
    QByteArray bytes;
    int why = 0;
    if (!ReadAll(path_, &bytes, &why)) {
        *error = QStringLiteral("%1 не може да бъде прочетен: %2")
                     .arg(path_, platform::SystemReasonText(why));
        return false;
    }
    // Ids the journal does not hold are ignored. If none matches, the file is left untouched and
    // the call succeeds, so a release may be repeated.
    const QSet<QString> released(ids.begin(), ids.end());
    QByteArray kept;
    bool any = false;
    for (const JournalRecord& record : Records(bytes)) {
        if (released.contains(record.id))
            any = true;
        else
            kept += LineOf(record);
    }
    if (!any)
        return true;
    // With records left over the journal is replaced whole, so a crash leaves either the old list
    // or the new one. With none left there is nothing to preserve, and emptying the file in place
    // is enough.
    if (!kept.isEmpty())
        return Replace(path_, kept, error);
    // Opened without O_CREAT: a record was just read from the file under the lock, so it exists.
    const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 || ::ftruncate(fd, 0) != 0 || ::fsync(fd) != 0) {
        *error = platform::WriteFailureText(path_, errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

// Compares what identifies a record and leaves out the decoded texts and the holder: a key given
// to another person between two reads does not make a second record. The site is not part of the
// comparison.
bool SameRecord(const ControllerIdentity& controllerA, const ArchivedEvent& a,
                const ControllerIdentity& controllerB, const ArchivedEvent& b) {
    return controllerA == controllerB && a.address == b.address && a.stamp == b.stamp &&
           a.code == b.code && a.keyNumber == b.keyNumber;
}

} // namespace zrt::archive
