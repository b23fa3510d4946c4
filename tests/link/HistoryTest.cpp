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
#include <ctime>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "link/core/CommHistory.h"
#include "link/core/HistoryLines.h"
#include "link/ui/HistoryWindow.h"

namespace zrt::link {
namespace {

using namespace std::chrono_literals;

// Checks the text that history lines turn into, the bounded store that keeps them, and the window
// that shows and saves them. The line tests compare each builder's result with a literal string
// joined around one known stamp. The store tests append known lines and read them back by index
// and as one text, using DroppedLines() to work out which appended line an index stands for. The
// window tests append to the CommHistory a form was built on, then compare the memo or the saved
// file with it; the view catches up when the form is shown, on Flush(), or as the event loop runs.
TEST(HistoryLines, StampIsTheSystemShortDateAndLongTime) {
    const QLocale locale = QLocale::system();
    const QString format =
        locale.dateFormat(QLocale::ShortFormat) + ' ' + locale.timeFormat(QLocale::LongFormat);
    // The clock is read on both sides of the call because a second may tick over in between; the
    // stamp then matches one of the two readings. With a single reading the test would fail now
    // and then.
    const QDateTime before = QDateTime::currentDateTime();
    const QString stamp = HistoryStamp();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_TRUE(stamp == locale.toString(before, format) || stamp == locale.toString(after, format))
        << stamp.toStdString();
}

TEST(HistoryLines, CountFollowsTheLengthDigitOfTheHeader) {
    // The count is twice the fifth hex digit plus one: 0 gives 1, 1 gives 3, and F gives 2 * 15 +
    // 1 = 31.
    EXPECT_EQ(ReplyCount("A5A500B6"), 1);
    EXPECT_EQ(ReplyCount("55A51E"), 3);
    EXPECT_EQ(ReplyCount("55A5F0"), 31);
    // Text that ends before the fifth digit counts as 1, the same as a digit of 0.
    EXPECT_EQ(ReplyCount("55A5"), 1);
}

TEST(HistoryLines, Formats) {
    // One fixed moment feeds all the stamped builders, so the expected strings can share T and do
    // not depend on the clock.
    const HistoryTime t = HistoryNow();
    const QString T = StampText(t);
    // The leading bytes show that each one takes two upper-case digits with its zero kept, 0x0A
    // becoming 0A. The array also tells Read10Line, which prints all ten, from DetectBufferLine,
    // which prints the first three.
    const std::uint8_t ten[10] = {0x00, 0x0A, 0xFF, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(SendOutLine(t, 3, "A5A511210084").Text(), "SendOut      : " + T + " :3:A5A511210084");
    EXPECT_EQ(ReceiveLine(t, -1, "A5A500B6").Text(),
              "Receive       : " + T + " :-1:A5A500B6Count:1");
    EXPECT_EQ(LineByteLine(t, 0x0B).Text(), "Received     : " + T + " :    0B");
    EXPECT_EQ(DecodeLine(t, "55A50FF7").Text(), "Decode        : " + T + " :   55A50FF7");
    EXPECT_EQ(ErrorNumberLine(3, 0xA5), "ErrorNumber: 3:A5");
    EXPECT_EQ(Read10Line(2, ten), "Read10 ErrorNumber: 2:000AFF01020304050607");
    // Four characters shrink to NOP without a stamp. A fifth one brings the full line, and as that
    // digit is 1 the count is 3.
    EXPECT_EQ(ClearBufferLine(t, 0, "A5A5").Text(), "Clear buffer:NOP");
    EXPECT_EQ(ClearBufferLine(t, 0, "A5A51").Text(), "Clear buffer: " + T + " : :0:A5A51Count:3");
    EXPECT_EQ(InitObjectsLine(t).Text(), "Receive       : " + T + " :INitObjects");
    EXPECT_EQ(CloseLine(t).Text(), "Close       : " + T + " :");
    EXPECT_EQ(DetectLine(t).Text(), "ZRTTYPE_DETECT       : " + T + " :1");
    EXPECT_EQ(DetectedLine(t, 2).Text(), "ZRTTYPE_DETECTED       : " + T + " :2");
    EXPECT_EQ(DetectBufferLine(ten), "BUFFER:000AFF");
    EXPECT_EQ(PingStartLine(), "Ping Start");
}

// Sets the process's time zone for the life of the object.
class TimeZone {
public:
    // The member initialisers run before the body, so the old value is saved before it is
    // overwritten. tzset() makes the C library read TZ again.
    explicit TimeZone(const char* zone)
        : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    // Puts back what the constructor found. The variable belongs to the whole process, so nested
    // objects must end in the reverse order of their creation.
    ~TimeZone() {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray old_;
    // Tells an absent TZ from an empty one, as qgetenv() gives an empty array for both; an absent
    // variable has to be unset again, not set to nothing.
    bool had_;
};

// The stamp is the local time of its own moment, also when the clock jumps at a change of
// summer time, though it is made long after the line (and text made for one second is reused).
TEST(HistoryLines, StampIsTheLocalTimeOfItsMomentAcrossSummerTimeChanges) {
    // Needs a name: an unnamed temporary would be destroyed at the end of this statement, and the
    // zone with it.
    const TimeZone sofia("Europe/Sofia");
    const auto utc = [](const char* text) {
        // The trailing Z makes the parser take the text as UTC, so the moment does not depend on
        // the zone set above.
        return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toMSecsSinceEpoch();
    };
    struct Case {
        const char* moment;
        const char* localTime;
    };
    // Autumn: 04:00 summer time is 03:00 winter time, so 03:30 comes twice. Spring: 03:00
    // winter time is 04:00 summer time.
    for (const Case c :
         {Case{"2026-10-25T00:30:00Z", "3:30:00"}, Case{"2026-10-25T00:59:59Z", "3:59:59"},
          Case{"2026-10-25T01:00:00Z", "3:00:00"}, Case{"2026-10-25T01:30:00Z", "3:30:00"},
          Case{"2026-03-29T00:59:59Z", "2:59:59"}, Case{"2026-03-29T01:00:00Z", "4:00:00"},
          Case{"2026-10-25T00:30:00Z", "3:30:00"}}) {
        SCOPED_TRACE(c.moment);
        // 00:30Z at UTC+3 and 01:30Z at UTC+2 both read 3:30:00, so equal local text can belong to
        // two moments. The last case repeats the first, to check reused text after other hours
        // have come between.
        const HistoryTime at = utc(c.moment);
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(at);
        // Checks the zone itself first. Had TZ not taken effect, both sides of the next comparison
        // would be wrong in the same way and still agree.
        EXPECT_EQ(local.toString("H:mm:ss"), c.localTime);
        const QLocale locale = QLocale::system();
        EXPECT_EQ(StampText(at),
                  locale.toString(local, locale.dateFormat(QLocale::ShortFormat) + ' ' +
                                             locale.timeFormat(QLocale::LongFormat)));
        EXPECT_EQ(DecodeLine(at, "55A50FF7").Text(),
                  "Decode        : " + StampText(at) + " :   55A50FF7");
    }
}

// A history of `capacity` lines with `count` lines "L0", "L1"… appended.
std::unique_ptr<CommHistory> Filled(int capacity, int count) {
    auto history = std::make_unique<CommHistory>(nullptr, capacity);
    for (int i = 0; i < count; ++i) {
        // Each line carries its own position, so the text read back shows which lines are gone.
        history->Append(QString("L%1").arg(i));
    }
    return history;
}

TEST(HistoryBound, UpToItsCapacityTheHistoryKeepsEveryLine) {
    const auto history = Filled(10, 10);
    EXPECT_EQ(history->DroppedLines(), 0);
    // A history filled exactly to its bound has no notice of dropped lines. Every line ends in a
    // newline, the last one included.
    EXPECT_EQ(history->ToText(), "L0\nL1\nL2\nL3\nL4\nL5\nL6\nL7\nL8\nL9\n");
}

TEST(HistoryBound, PastItsCapacityTheOldestLinesGoAndTheFirstLineSaysHowMany) {
    // 11 is the first count past the bound; 25 and 1000 exceed it many lines over, so that
    // dropping has to go on.
    for (const int count : {11, 12, 25, 1000}) {
        SCOPED_TRACE(count);
        const auto history = Filled(10, count);
        // At most ten, not exactly ten: the test leaves open how many lines are dropped at a time.
        // The notice counts towards the bound.
        EXPECT_LE(history->Count(), 10);
        const qint64 dropped = history->DroppedLines();
        EXPECT_EQ(history->Line(0), DroppedLinesLine(dropped));
        EXPECT_TRUE(history->Line(0).contains(QString::number(dropped)));
        // The rest are the newest lines, in order and without a gap.
        EXPECT_EQ(dropped + history->Count() - 1, count);
        // Index 0 is the notice, so index 1 holds the oldest line kept. With 3 lines dropped that
        // is 3 + 1 - 1, or L3.
        for (int index = 1; index < history->Count(); ++index) {
            EXPECT_EQ(history->Line(index), QString("L%1").arg(dropped + index - 1));
        }
        EXPECT_TRUE(history->ToText().startsWith(DroppedLinesLine(dropped) + "\nL"));
    }
}

// Kept compactly, every line reads back as it was appended: stamped or not, Latin-1 or beyond,
// empty, longer than a chunk, past a full table of tags, and across the chunks that dropping
// frees.
TEST(HistoryStore, GivesBackEveryLineAsItWasAppended) {
    const HistoryTime t = HistoryNow();
    // The moments vary too: 1.5 seconds later, a day earlier, then steps of 1 and 7 milliseconds.
    // A store that counted on rising times would fail here.
    std::vector<HistoryLine> lines = {
        SendOutLine(t, 0, "A5A511210084"),
        ReceiveLine(t + 1500, 12, "55A52D0C0C056359"),
        QString(),
        QStringLiteral("Event           : 10.12.12 г./Врата/Врата заключена с  бутон Key:42"),
        QStringLiteral("Latin-1 \u00e9\u00ff and beyond \U0001F511"),
        RefusedLine(t, protocol::Bytes(3000, 0xA5), QStringLiteral("рамката е по-дълга")),
        HistoryLine(QString(70000, u'x'), t, QString(1, u'\u00e9')),
        HistoryLine(QStringLiteral("Таг: "), t - 86400000, QStringLiteral(" :край")),
    };
    for (int i = 0; i < 300; ++i) {
        lines.emplace_back(QStringLiteral("Tag%1: ").arg(i), t + i, QStringLiteral(" :%1").arg(i));
    }
    // The payloads run from 0 to 89 characters and start again, so every ninetieth line has an
    // empty one.
    for (int i = 0; i < 6000; ++i) {
        lines.push_back(DecodeLine(t + i * 7, std::string(std::size_t(i % 90), 'F')));
    }

    // The first capacity has room to spare, so the special cases at the head are read back. The
    // second keeps at most 999 of the 6308 lines beside the notice, all of them from the last
    // loop.
    for (const int capacity : {int(lines.size()) + 1, 1000}) {
        SCOPED_TRACE(capacity);
        CommHistory history(nullptr, capacity);
        for (const HistoryLine& line : lines) {
            history.Append(line);
        }
        const qint64 dropped = history.DroppedLines();
        const int first = dropped > 0 ? 1 : 0;
        // Must stop the test on a mismatch: the loop below indexes the vector with the same sum,
        // and too large a sum would read past its end.
        ASSERT_EQ(dropped + history.Count() - first, qint64(lines.size()));
        QString text = dropped > 0 ? DroppedLinesLine(dropped) + u'\n' : QString();
        for (int index = first; index < history.Count(); ++index) {
            const QString expected = lines[std::size_t(dropped + index - first)].Text();
            ASSERT_EQ(history.Line(index), expected) << index;
            text += expected + u'\n';
        }
        EXPECT_EQ(history.ToText(), text);
        EXPECT_EQ(history.Lines().back(), lines.back().Text());
    }
}

class HistoryWindowTest : public ::testing::Test {
protected:
    QPlainTextEdit* Memo() { return window.findChild<QPlainTextEdit*>("Memo1"); }

    CommHistory history;
    // Declared after the history it is built on, so it is destroyed first and never outlives it.
    TForm31 window{history};
};

TEST_F(HistoryWindowTest, ControlsAsTheWindowHasThem) {
    EXPECT_EQ(window.windowTitle(), "Form31");
    EXPECT_EQ(window.size(), QSize(868, 326));
    // Asserted because the next line dereferences the result.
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
    // A separate history and form, since the first line has to be there before the form is built.
    CommHistory earlier;
    earlier.Append("first");
    TForm31 late(earlier);
    // Building the form puts no lines in the view; show() does so before it returns, hence no wait
    // ahead of the next check.
    EXPECT_EQ(late.ShownLines(), 0);
    late.show();
    EXPECT_EQ(late.ShownLines(), 1);
    earlier.Append("second");
    earlier.Append("third");
    // The view may take in new lines later than Append() returns, so the test waits for the count.
    ASSERT_TRUE(test::WaitUntil([&] { return late.ShownLines() == 3; }, 2s));
    auto* memo = late.findChild<QPlainTextEdit*>("Memo1");
    EXPECT_EQ(memo->toPlainText(), "first\nsecond\nthird");
}

TEST_F(HistoryWindowTest, HundredThousandLinesReachTheViewWhenItIsShown) {
    for (int i = 0; i < 100000; ++i) {
        history.Append(QString("SendOut      : T :%1:A5A511210084").arg(i));
    }
    // Gives any update of the hidden window a chance to run; the view must still be empty
    // afterwards.
    test::ServeFor(200ms);
    EXPECT_EQ(window.ShownLines(), 0);
    window.show();
    // Read straight after show(), with no event loop in between, so the whole backlog must be in
    // place by then. The exact count also rules out an empty block at the end.
    EXPECT_EQ(Memo()->document()->blockCount(), 100000);
    EXPECT_EQ(Memo()->document()->lastBlock().text(), "SendOut      : T :99999:A5A511210084");
}

TEST_F(HistoryWindowTest, SavesTheWholeHistory) {
    history.Append("Receive       : T :INitObjects");
    history.Append("Close       : T :");
    QTemporaryDir folder;
    const QString path = folder.filePath("history.txt");
    // The window has not been shown, so saving must not depend on the view having been filled.
    ASSERT_TRUE(window.SaveTo(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              "Receive       : T :INitObjects\nClose       : T :\n");

    QString error;
    // The folder "missing" was not created, so the file cannot be opened. The failure shows in the
    // result and in the text put into error.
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
        for (int i = 0; i < 8; ++i) {
            history.Append(QString("L%1").arg(i));
        }
        // Brings the view up to date now, so that dropping starts from one that already holds all
        // eight lines.
        window.Flush();
        window.setVisible(shownWhileDropping);
        for (int i = 8; i < 30; ++i) {
            history.Append(QString("L%1").arg(i));
            if (i % 4 == 0) {
                test::ServeFor(120ms);
            }
        }
        window.show();
        window.Flush();
        const QString text = history.ToText();
        // The memo has newlines only between lines, while ToText() also ends the last one, hence
        // the newline added.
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
