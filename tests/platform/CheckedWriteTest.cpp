// The checked writer on real files in a temporary folder; a full disk is a child process whose
// files may not grow past a few bytes (RLIMIT_FSIZE, SIGXFSZ ignored: EFBIG).
#include "platform/CheckedWrite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zrt::platform {
namespace {

// Opening is checked with EXPECT because gtest's ASSERT macros return void and cannot be used in a
// function that returns a value. After a failed open the read yields empty bytes, and the caller's
// comparison goes on with those.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The helper returns void so that ASSERT compiles; a failed ASSERT leaves only this helper, and
// the calling test runs on. The local QFile closes on return, which flushes its buffer, so the
// bytes are in the file before the next step of a test.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Hidden files are listed too, so a temporary file left behind under a dotted name would break the
// comparison. QDir sorts by name by default, hence the alphabetical order of the expected lists.
QStringList FilesIn(const QTemporaryDir& folder) {
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
}

// Runs `write` in a child whose files stop growing at `cap` bytes; its exit status is the errno
// of the failure `write` reports (0 for none).
template <typename Write> int ErrnoInCappedChild(rlim_t cap, Write write) {
    const pid_t child = fork();
    if (child == 0) {
        // With its default action the signal would kill the child at the first write past the cap;
        // once ignored, that write fails with EFBIG and can be reported.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Just the soft limit is lowered, with the hard one passed back as it was read. It binds
        // the child alone, so the parent can still read and write the same files freely.
        limit.rlim_cur = cap;
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::optional<WriteFailure> failure = write();
        // Leaving by _exit skips the exit handlers and stdio buffers copied from the parent, and
        // the child never returns into the test body, where its copy of the temporary folder would
        // delete the real one. An exit status holds 8 bits, enough for the EFBIG the tests expect.
        _exit(failure ? failure->errnoValue : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The exit status means something only after a normal exit, so a child that died from a signal
    // fails here instead of passing off a stray number as an errno.
    EXPECT_TRUE(WIFEXITED(status));
    return WEXITSTATUS(status);
}

TEST(FileReplacement, ReplacesWholeKeepingPermissionsAndLinks) {
    QTemporaryDir folder;
    const QString file = folder.filePath("settings.ini");
    WriteAll(file, "old\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0600), 0);
    const QString link = folder.filePath("link.ini");
    ASSERT_TRUE(QFile::link(file, link));

    // The result is the failure, so an empty optional means success. The path given is the link,
    // while the checks below look at the file it points to.
    EXPECT_FALSE(ReplaceFile(link, "new\r\n"));

    EXPECT_EQ(ReadAll(file), "new\r\n");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &after), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permission bits to
    // compare with the 0600 set above.
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    EXPECT_EQ(FilesIn(folder), QStringList({"link.ini", "settings.ini"}));
}

TEST(FileReplacement, UntilCommitTheOldFileStays) {
    QTemporaryDir folder;
    const QString file = folder.filePath("Users.lst");
    WriteAll(file, "old");
    {
        // The inner scope destroys the replacement without a commit. What was written must then
        // vanish: the old content stays, and the listing shows no second file.
        FileReplacement replacement(file);
        ASSERT_TRUE(replacement.Write("half of the"));
        EXPECT_EQ(ReadAll(file), "old");
    }
    EXPECT_EQ(ReadAll(file), "old");
    EXPECT_EQ(FilesIn(folder), QStringList({"Users.lst"}));
}

TEST(FileReplacement, RefusalsNameTheirOwnReason) {
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("Log.csv"));
    const auto folderInTheWay = ReplaceFile(folder.filePath("Log.csv"), "x");
    ASSERT_TRUE(folderInTheWay);
    EXPECT_EQ(folderInTheWay->errnoValue, EISDIR);
    const auto noFolder = ReplaceFile(folder.filePath("missing/Log.csv"), "x");
    ASSERT_TRUE(noFolder);
    EXPECT_EQ(noFolder->errnoValue, ENOENT);
    EXPECT_EQ(noFolder->Text(), folder.filePath("missing/Log.csv") +
                                    " не може да бъде записан: папката не съществува");

    const QString readOnly = folder.filePath("keys.zrt");
    WriteAll(readOnly, "kept");
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    // Root may write a file whatever its mode, so under root the refusal tested below could not
    // happen and the rest is skipped.
    if (::access(QFile::encodeName(readOnly).constData(), W_OK) == 0)
        GTEST_SKIP() << "this user writes read-only files (root)";
    const auto refused = ReplaceFile(readOnly, "new");
    ASSERT_TRUE(refused);
    // Swapping a file by rename needs write permission on the folder only, so this holds the
    // writer to respecting the read-only mode of the file itself.
    EXPECT_EQ(refused->errnoValue, EACCES);
    EXPECT_EQ(ReadAll(readOnly), "kept");
}

TEST(FileReplacement, AFullDiskKeepsTheOldFileAndSaysWhy) {
    QTemporaryDir folder;
    const QString file = folder.filePath("backup.json");
    WriteAll(file, "old backup");
    // A content that Qt would have held in its buffer until the close: the case that passed.
    EXPECT_EQ(ErrnoInCappedChild(16, [&] { return ReplaceFile(file, QByteArray(100, 'n')); }),
              EFBIG);
    EXPECT_EQ(ReadAll(file), "old backup");
    EXPECT_EQ(FilesIn(folder), QStringList({"backup.json"}));
}

TEST(LineAppender, AFailedAppendIsCutBackToTheLastWholeLine) {
    QTemporaryDir folder;
    const QString file = folder.filePath("trace.txt");
    WriteAll(file, "first\n");
    // The cap lets two lines through: "first\n" takes 6 bytes and "second\n" 7, which makes 13.
    // The third line needs 29 more, so at most 3 of its bytes fit below 16, and those must be gone
    // again afterwards.
    EXPECT_EQ(ErrnoInCappedChild(16,
                                 [&]() -> std::optional<WriteFailure> {
                                     LineAppender appender;
                                     if (!appender.Open(file, LineAppender::Start::Append) ||
                                         !appender.Append("second\n") ||
                                         !appender.Append("a line too long for the disk\n"))
                                         return appender.Failure();
                                     return std::nullopt;
                                 }),
              EFBIG);
    EXPECT_EQ(ReadAll(file), "first\nsecond\n");
}

TEST(LineAppender, GoingOnAfterAKilledRunStartsANewLine) {
    QTemporaryDir folder;
    const QString file = folder.filePath("journal.csv");
    // The last line has no line end, as after a run stopped in mid-write. The appender must keep
    // that fragment and put a line break before "next", or the two would merge into one line.
    WriteAll(file, "whole\nhalf of a li");
    LineAppender appender;
    ASSERT_TRUE(appender.Open(file, LineAppender::Start::Append));
    ASSERT_TRUE(appender.Append("next\n"));
    ASSERT_TRUE(appender.Sync());
    ASSERT_TRUE(appender.Close());
    EXPECT_EQ(ReadAll(file), "whole\nhalf of a li\nnext\n");

    // The same object is opened again after Close, this time dropping the earlier content.
    ASSERT_TRUE(appender.Open(file, LineAppender::Start::Truncate));
    ASSERT_TRUE(appender.Append("fresh\n"));
    ASSERT_TRUE(appender.Close());
    EXPECT_EQ(ReadAll(file), "fresh\n");
}

} // namespace
} // namespace zrt::platform
