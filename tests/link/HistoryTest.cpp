// The communication history: its line formats, its time stamp, its bound, and the window that
// shows it.
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <gtest/gtest.h>

#include "CommHistory.h"
#include "EngineFixture.h"
#include "HistoryLines.h"
#include "HistoryWindow.h"

namespace zrt::link {
namespace {

using namespace std::chrono_literals;

// The expected format is built from the system locale, so the test holds on a machine with other
// regional settings.
TEST(HistoryLines, StampIsTheSystemShortDateAndLongTime) {
    const QLocale locale = QLocale::system();
    const QString format =
        locale.dateFormat(QLocale::ShortFormat) + ' ' + locale.timeFormat(QLocale::LongFormat);
    // The clock is read on both sides of the call. If the second changes in between, the stamp
    // matches one of the two readings.
    const QDateTime before = QDateTime::currentDateTime();
    const QString stamp = HistoryStamp();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_TRUE(stamp == locale.toString(before, format) || stamp == locale.toString(after, format))
        << stamp.toStdString();
}

// The count is twice the fifth hex digit plus one: 0 gives 1, 1 gives 3 and F gives 31. Text too
// short to have that digit counts as 1.
TEST(HistoryLines, CountFollowsTheLengthDigitOfTheHeader) {
    EXPECT_EQ(ReplyCount("A5A500B6"), 1);
    EXPECT_EQ(ReplyCount("55A51E"), 3);
    EXPECT_EQ(ReplyCount("55A5F0"), 31);
    EXPECT_EQ(ReplyCount("55A5"), 1);
}

// The spacing differs from one kind of line to the next and is compared exactly, so evening out
// the blanks in a format breaks this test.
TEST(HistoryLines, Formats) {
    const QString t = "T";
    // Ten bytes, because Read10Line prints all of them; DetectBufferLine prints only the first
    // three. 0A shows that a leading zero is kept.
    const std::uint8_t ten[10] = {0x00, 0x0A, 0xFF, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(SendOutLine(t, 3, "A5A511210084"), "SendOut      : T :3:A5A511210084");
    // Slot -1 stands in the line of a ping answer, which belongs to no command slot.
    EXPECT_EQ(ReceiveLine(t, -1, "A5A500B6"), "Receive       : T :-1:A5A500B6Count:1");
    EXPECT_EQ(LineByteLine(t, 0x0B), "Received     : T :    0B");
    EXPECT_EQ(DecodeLine(t, "55A50FF7"), "Decode        : T :   55A50FF7");
    EXPECT_EQ(ErrorNumberLine(3, 0xA5), "ErrorNumber: 3:A5");
    EXPECT_EQ(Read10Line(2, ten), "Read10 ErrorNumber: 2:000AFF01020304050607");
    // Four digits end before the length digit and give NOP. A fifth digit is enough for a full
    // line: 1 gives Count:3.
    EXPECT_EQ(ClearBufferLine(t, 0, "A5A5"), "Clear buffer:NOP");
    EXPECT_EQ(ClearBufferLine(t, 0, "A5A51"), "Clear buffer: T : :0:A5A51Count:3");
    EXPECT_EQ(InitObjectsLine(t), "Receive       : T :INitObjects");
    EXPECT_EQ(CloseLine(t), "Close       : T :");
    EXPECT_EQ(DetectLine(t), "ZRTTYPE_DETECT       : T :1");
    EXPECT_EQ(DetectedLine(t, 2), "ZRTTYPE_DETECTED       : T :2");
    EXPECT_EQ(DetectBufferLine(ten), "BUFFER:000AFF");
    EXPECT_EQ(PingStartLine(), "Ping Start");
}

// A history of `capacity` lines with `count` lines "L0", "L1"… appended.
std::unique_ptr<CommHistory> Filled(int capacity, int count) {
    auto history = std::make_unique<CommHistory>(nullptr, capacity);
    for (int i = 0; i < count; ++i) {
        // Each text carries its own index, so a test can work out which line must stand at a given
        // place.
        history->Append(QString("L%1").arg(i));
    }
    return history;
}

// The limit itself: ten lines in a history of ten drop nothing, and no notice takes the place of a
// line.
TEST(HistoryBound, UpToItsCapacityTheHistoryKeepsEveryLine) {
    const auto history = Filled(10, 10);
    EXPECT_EQ(history->DroppedLines(), 0);
    EXPECT_EQ(history->ToText(), "L0\nL1\nL2\nL3\nL4\nL5\nL6\nL7\nL8\nL9\n");
}

TEST(HistoryBound, PastItsCapacityTheOldestLinesGoAndTheFirstLineSaysHowMany) {
    // 11 and 12 lie just past the limit; 25 and 1000 make the history drop again after the notice
    // is already there.
    for (const int count : {11, 12, 25, 1000}) {
        SCOPED_TRACE(count);
        const auto history = Filled(10, count);
        EXPECT_LE(history->Count(), 10);
        const qint64 dropped = history->DroppedLines();
        // The notice fills row 0 and counts toward the capacity, so at most nine real lines remain
        // of ten.
        EXPECT_EQ(history->Line(0), DroppedLinesLine(dropped));
        EXPECT_TRUE(history->Line(0).contains(QString::number(dropped)));
        // The rest are the newest lines, in order and without a gap.
        EXPECT_EQ(dropped + history->Count() - 1, count);
        for (int index = 1; index < history->Count(); ++index) {
            // Row 1 holds the oldest line kept: after two dropped lines it is L2, as 2 + 1 - 1 =
            // 2.
            EXPECT_EQ(history->Line(index), QString("L%1").arg(dropped + index - 1));
        }
        EXPECT_TRUE(history->ToText().startsWith(DroppedLinesLine(dropped) + "\nL"));
    }
}

class HistoryWindowTest : public ::testing::Test {
protected:
    QPlainTextEdit* Memo() { return window.findChild<QPlainTextEdit*>("Memo1"); }

    // Declared before the window that is built on it, so it is constructed first and destroyed
    // last.
    CommHistory history;
    TForm31 window{history};
};

TEST_F(HistoryWindowTest, ControlsAsTheWindowHasThem) {
    EXPECT_EQ(window.windowTitle(), "Form31");
    EXPECT_EQ(window.size(), QSize(868, 326));
    ASSERT_NE(window.findChild<QLabel*>("Label8"), nullptr);
    EXPECT_EQ(window.findChild<QLabel*>("Label8")->text(), "История на комуникацията");
    QStringList status;
    for (QLabel* label : window.findChild<QStatusBar*>("StatusBar1")->findChildren<QLabel*>()) {
        status << label->text();
    }
    EXPECT_EQ(status, QStringList({"Връзка", "Не е установена"}));
    for (QLineEdit* field : window.findChild<QWidget*>("Panel8")->findChildren<QLineEdit*>()) {
        EXPECT_TRUE(field->text().isEmpty());
    }
    EXPECT_TRUE(Memo()->isReadOnly());
}

TEST_F(HistoryWindowTest, ShowsLinesAppendedBeforeAndWhileItIsShownInOrder) {
    // A history and window of its own, because the line must be there before the window is
    // constructed.
    CommHistory earlier;
    earlier.Append("first");
    TForm31 late(earlier);
    EXPECT_EQ(late.ShownLines(), 0);
    late.show();
    // Showing the window brings in the earlier lines within the call, so this check needs no wait.
    EXPECT_EQ(late.ShownLines(), 1);
    earlier.Append("second");
    earlier.Append("third");
    // Lines appended while the window is visible arrive later, through the event loop, and so are
    // waited for.
    ASSERT_TRUE(test::WaitUntil([&] { return late.ShownLines() == 3; }, 2s));
    auto* memo = late.findChild<QPlainTextEdit*>("Memo1");
    EXPECT_EQ(memo->toPlainText(), "first\nsecond\nthird");
}

TEST_F(HistoryWindowTest, HundredThousandLinesReachTheViewWhenItIsShown) {
    for (int i = 0; i < 100000; ++i) {
        history.Append(QString("SendOut      : T :%1:A5A511210084").arg(i));
    }
    // Events are served while the window is hidden, to show that it leaves the lines alone until
    // it is shown.
    test::ServeFor(200ms);
    EXPECT_EQ(window.ShownLines(), 0);
    window.show();
    // One block for each line: a line break after the last one would add an empty block and give
    // 100001.
    EXPECT_EQ(Memo()->document()->blockCount(), 100000);
    EXPECT_EQ(Memo()->document()->lastBlock().text(), "SendOut      : T :99999:A5A511210084");
}

// The window is never shown here, so the saved text cannot depend on what the view holds. Every
// line ends in a line break, the last one included.
TEST_F(HistoryWindowTest, SavesTheWholeHistory) {
    history.Append("Receive       : T :INitObjects");
    history.Append("Close       : T :");
    QTemporaryDir folder;
    const QString path = folder.filePath("history.txt");
    ASSERT_TRUE(window.SaveTo(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              "Receive       : T :INitObjects\nClose       : T :\n");

    QString error;
    // The folder does not exist and is not created: the call returns false and fills in the error
    // text.
    EXPECT_FALSE(window.SaveTo(folder.filePath("missing/history.txt"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// Shown or hidden while the history drops its oldest lines, the window shows and saves what the
// history keeps.
TEST(HistoryWindowBound, ShowsAndSavesWhatTheHistoryKeeps) {
    for (const bool shownWhileDropping : {true, false}) {
        SCOPED_TRACE(shownWhileDropping);
        CommHistory history(nullptr, 10);
        TForm31 window(history);
        window.show();
        // Eight lines stay under the limit of ten, so the view is filled before the first line is
        // dropped.
        for (int i = 0; i < 8; ++i) {
            history.Append(QString("L%1").arg(i));
        }
        window.Flush();
        // One pass keeps the window visible during the drops, the other hides it and lets it catch
        // up when shown again.
        window.setVisible(shownWhileDropping);
        for (int i = 8; i < 30; ++i) {
            history.Append(QString("L%1").arg(i));
            // Events are served at 8, 12, 16 and so on up to 28, so a visible window updates
            // several times between drops instead of once at the end.
            if (i % 4 == 0) {
                test::ServeFor(120ms);
            }
        }
        window.show();
        window.Flush();
        const QString text = history.ToText();
        // The view's text has no line break after its last line, while ToText ends every line with
        // one.
        EXPECT_EQ(window.findChild<QPlainTextEdit*>("Memo1")->toPlainText() + "\n", text);
        QTemporaryDir folder;
        const QString path = folder.filePath("history.txt");
        ASSERT_TRUE(window.SaveTo(path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(file.readAll()), text);
    }
}

} // namespace
} // namespace zrt::link
