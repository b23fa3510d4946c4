// The event journal on real files: what goes in comes back until it is released, a line cut off
// by a power failure is no record and is cut away at the next append, two programs appending at
// once lose nothing, and a full disk leaves the journal whole and says why.
#include "archive/EventJournal.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zrt::archive {
namespace {

const ControllerIdentity Controller{QStringLiteral("B200"), QStringLiteral("0300"),
                                    QStringLiteral("2010-05-06"), 7};

// Makes records for the addresses first to first + count - 1. The same address gives the same
// record on every call, so a test can build the expected value again instead of keeping it.
// Address 44 gets second 44 % 30 * 2 = 28 and key 44 % 60 + 1 = 45. The times repeat after 30
// addresses, the stamps do not.
std::vector<ArchivedEvent> Events(int first, int count) {
    std::vector<ArchivedEvent> events;
    for (int address = first; address < first + count; ++address) {
        ArchivedEvent event;
        event.address = address;
        event.stamp = 0x35A45000u + static_cast<std::uint32_t>(address);
        event.occurredAt =
            QStringLiteral("2026-05-04 10:00:%1").arg(address % 30 * 2, 2, 10, QLatin1Char('0'));
        event.code = 0x47;
        event.keyNumber = address % 60 + 1;
        event.group = QStringLiteral("Аларми");
        event.event = QStringLiteral("Включване на системата");
        event.holder = QStringLiteral("Иван Петров; склад");
        events.push_back(event);
    }
    return events;
}

std::vector<int> Addresses(const std::vector<JournalRecord>& records) {
    std::vector<int> addresses;
    for (const JournalRecord& record : records)
        addresses.push_back(record.event.address);
    return addresses;
}

class EventJournalTest : public ::testing::Test {
protected:
    // Must stay above journal: members are built in the order of declaration, and the journal's
    // path comes from this folder.
    QTemporaryDir folder;
    EventJournal journal{folder.filePath(QStringLiteral("EventJournal.ndjson"))};
};

TEST_F(EventJournalTest, KeepsEveryRecordUntilItIsReleased) {
    QString error;
    const auto first = journal.Append(QStringLiteral("Север"), Controller, Events(0, 2), &error);
    ASSERT_TRUE(first) << error.toStdString();
    const auto second = journal.Append(QStringLiteral("Юг"), Controller, Events(2, 2), &error);
    ASSERT_TRUE(second) << error.toStdString();

    // What another program sees: every field as it went in.
    const auto pending = EventJournal(journal.Path()).Pending(&error);
    ASSERT_TRUE(pending) << error.toStdString();
    ASSERT_EQ(pending->size(), 4u);
    // Read by a new EventJournal on the same path, so the values come from the file and not from
    // the memory of the one that appended.
    EXPECT_EQ(pending->at(0).event, Events(0, 1)[0]);
    EXPECT_EQ(pending->at(0).controller, Controller);
    EXPECT_EQ(pending->at(0).site, QStringLiteral("Север"));
    EXPECT_EQ(pending->at(3).site, QStringLiteral("Юг"));

    // Takes the last record of the first append and the first of the second, so the release has to
    // keep what stands before and after them: addresses 0 and 3.
    ASSERT_TRUE(journal.Release({first->at(1).id, second->at(0).id}, &error));
    EXPECT_EQ(Addresses(*journal.Pending(&error)), (std::vector<int>{0, 3}));
    // Released twice (by two programs) is no fault.
    ASSERT_TRUE(journal.Release({first->at(1).id}, &error));
    ASSERT_TRUE(journal.Release({first->at(0).id, second->at(1).id}, &error));
    EXPECT_TRUE(journal.Pending(&error)->empty());
    // Releasing the last records empties the file, so it does not grow with records long since
    // released.
    EXPECT_EQ(QFileInfo(journal.Path()).size(), 0);
}

TEST_F(EventJournalTest, ALineCutOffIsNoRecordAndTheNextAppendStartsOnItsOwnLine) {
    QString error;
    ASSERT_TRUE(journal.Append(QStringLiteral("Север"), Controller, Events(0, 2), &error));
    {
        // The block closes the file, which writes out QFile's buffer before the journal reads it.
        // The text stops inside a string and has no line end.
        QFile file(journal.Path());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("{\"id\":\"torn\",\"site\":\"Се");
    }
    EXPECT_EQ(Addresses(*journal.Pending(&error)), (std::vector<int>{0, 1}));
    // Written straight after the fragment, the new record would share its line and be lost with
    // it.
    ASSERT_TRUE(journal.Append(QStringLiteral("Север"), Controller, Events(2, 1), &error));
    EXPECT_EQ(Addresses(*journal.Pending(&error)), (std::vector<int>{0, 1, 2}));
}

TEST_F(EventJournalTest, TwoProgramsAppendingAtOnceLoseNothing) {
    constexpr int Appends = 100;
    // A second process, not a thread, because the journal must hold between separate programs.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        EventJournal other(journal.Path());
        QString error;
        for (int n = 0; n < Appends; ++n) {
            // The child's addresses start at 1000 and the parent's end at 199, so the two sets do
            // not overlap. An assertion failing here would be recorded only in the child, so the
            // result goes back as the exit code.
            if (!other.Append(QStringLiteral("Юг"), Controller, Events(1000 + 2 * n, 2), &error))
                _exit(1);
        }
        // _exit() skips destructors and the rest of the test run; otherwise the child could delete
        // the temporary folder the parent is still using.
        _exit(0);
    }
    QString error;
    for (int n = 0; n < Appends; ++n)
        ASSERT_TRUE(journal.Append(QStringLiteral("Север"), Controller, Events(2 * n, 2), &error));
    int status = 0;
    // The child must be done before the count: 2 programs with 100 appends of 2 records make 400.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(journal.Pending(&error)->size(), static_cast<std::size_t>(4 * Appends));
}

TEST_F(EventJournalTest, AFullDiskLeavesTheJournalWholeAndSaysWhy) {
    QString error;
    ASSERT_TRUE(journal.Append(QStringLiteral("Север"), Controller, Events(0, 3), &error));
    const qint64 before = QFileInfo(journal.Path()).size();
    // The file may grow by less than one more record: the append must fail with EFBIG.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The default action of SIGXFSZ ends the process. Ignored, it lets the write return EFBIG,
        // which the journal can report.
        signal(SIGXFSZ, SIG_IGN);
        // Set in the child, because the limit covers every file a process writes and a lowered
        // hard limit cannot normally be raised again.
        const rlimit limit{static_cast<rlim_t>(before + 100), static_cast<rlim_t>(before + 100)};
        setrlimit(RLIMIT_FSIZE, &limit);
        QString why;
        const bool appended = EventJournal(journal.Path())
                                  .Append(QStringLiteral("Север"), Controller, Events(3, 2), &why)
                                  .has_value();
        const QByteArray text = why.toUtf8();
        (void)!write(pipeFds[1], text.constData(), static_cast<size_t>(text.size()));
        // Turned round on purpose: 0 means that the append failed, as it should.
        _exit(appended ? 1 : 0);
    }
    // With the parent's write end closed, read() sees the end of the pipe if the child dies
    // without a word, instead of waiting forever.
    close(pipeFds[1]);
    char buffer[1024] = {};
    const ssize_t got = read(pipeFds[0], buffer, sizeof buffer - 1);
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the append passed for success";
    const QString why = QString::fromUtf8(buffer, got > 0 ? got : 0);
    EXPECT_TRUE(why.contains(journal.Path())) << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("по-голям от допустимото"))) << why.toStdString();
    // The failed append has to take back any part of a line it wrote, not leave it for the next
    // one.
    EXPECT_EQ(QFileInfo(journal.Path()).size(), before);
    EXPECT_EQ(Addresses(*journal.Pending(&error)), (std::vector<int>{0, 1, 2}));
}

} // namespace
} // namespace zrt::archive
