// Writing a file a user keeps so that a full disk, a file-size limit or a missing right can never
// empty it, cut it in half or pass for success. Every call below works on the file descriptor
// itself and keeps the errno of the first call that failed; nothing is buffered, so no failure
// can hide until a close that nobody checks (the trap of QSaveFile, whose commit() renames a
// truncated temporary into place when only its final flush failed).
//
// Two shapes:
// - FileReplacement (and ReplaceFile for a content held whole): the new content goes to a
//   temporary file beside the old one, is synced to disk and renamed over it only when every
//   byte is there. Until Commit() succeeds the old file is untouched; a kill leaves the old file
//   or the new one, never a mix.
// - LineAppender: a log or journal that grows one whole line (or group of lines) at a time. A
//   write that fails cuts the file back to where that write began, so the file always ends on a
//   line end and the next run never glues its line onto half of one.
#pragma once

#include "platform/SystemReason.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace zrt::platform {

// Why a write did not take: the file the user named and the errno of the call that failed.
struct WriteFailure {
    QString path;
    int errnoValue = 0;

    // The reason alone, in Bulgarian ("няма свободно място на диска; ...").
    QString Reason() const { return SystemReasonText(errnoValue); }
    // "PATH не може да бъде записан: REASON", the form every writer shows.
    QString Text() const { return WriteFailureText(path, errnoValue); }
};

// A new content for `path`, written as it comes and put in place by Commit(). A symbolic link is
// followed, so the file it names is replaced and the link stays; the new file keeps the old
// one's permissions. A file that may not be written (no write permission) is refused, although
// the folder would let it be replaced. Once a step has failed every later one fails at once and
// Failure() tells why; the destructor removes a temporary that was not committed.
class FileReplacement {
public:
    explicit FileReplacement(QString path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Every byte of `bytes`, or false.
    bool Write(QByteArrayView bytes);
    // Syncs the temporary to disk, renames it over the file and syncs the folder; false leaves
    // the old file as it was.
    bool Commit();
    // Drops what was written; the old file stays.
    void Cancel();

    const std::optional<WriteFailure>& Failure() const { return failure_; }

private:
    bool Open();
    bool Fail(int errnoValue);

    QString path_;   // as the user named it, for the messages
    QString target_; // the file replaced: `path_` with its links followed
    QString temporary_;
    int descriptor_ = -1;
    bool committed_ = false;
    std::optional<WriteFailure> failure_;
};

// The whole new content of `path` in one step, as FileReplacement writes it: nothing when it
// took, else why not (the old file is then as it was).
std::optional<WriteFailure> ReplaceFile(const QString& path, QByteArrayView bytes);

// A file that grows by whole lines. Open() replaces it (Truncate) or goes on at its end (Append;
// a file that does not end on a line end, from a run that was killed, first gets one, so nothing
// already there is lost or glued to). Each Append() writes its bytes whole or cuts the file back
// to where they began. Sync() puts what was appended on the disk, for a journal whose records
// must outlive a power cut. Once a step has failed every later one fails at once.
class LineAppender {
public:
    enum class Start { Truncate, Append };

    LineAppender() = default;
    ~LineAppender();
    LineAppender(const LineAppender&) = delete;
    LineAppender& operator=(const LineAppender&) = delete;

    bool Open(const QString& path, Start start);
    bool IsOpen() const { return descriptor_ >= 0; }
    // `lines` should end with a line end: that is where the next Append() starts.
    bool Append(QByteArrayView lines);
    bool Sync();
    // False when the system reports a failure at the close (a delayed write error).
    bool Close();

    const std::optional<WriteFailure>& Failure() const { return failure_; }

private:
    bool Fail(int errnoValue);

    QString path_;
    int descriptor_ = -1;
    std::optional<WriteFailure> failure_;
};

} // namespace zrt::platform
