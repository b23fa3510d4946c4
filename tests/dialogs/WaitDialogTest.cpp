/*
 * Checks the wait dialog's two timers: Timer1 moves the progress bar, and Timer2 ends the wait
 * with a problem message. Unlike the message dialog, execute returns at once, so the tests act on
 * the open dialog directly. Its message goes through dialogs(), where the fixture's scripted
 * facade records it instead of opening a window that would block.
 */
#include "dialogs/ui/WaitDialog.h"
#include "dialogs/core/ScriptedDialogs.h"

#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <gtest/gtest.h>

using namespace zrt::dialogs;

namespace {

class WaitDialogTest : public ::testing::Test {
protected:
    QTimer* timer(const char* name) { return dialog.findChild<QTimer*>(name); }
    QProgressBar* progress() { return dialog.findChild<QProgressBar*>("ProgressBar1"); }
    // One tick of a running timer, without waiting for it.
    static void tick(QTimer* running) {
        // QTimer emits its timeout only for an event carrying its own id, so the timer must be
        // running when ticked.
        QTimerEvent event(running->timerId());
        QCoreApplication::sendEvent(running, &event);
    }

    // Members are destroyed in reverse order: the dialog first, then the installation, and last
    // the facade that the installation refers to.
    ScriptedDialogs scripted;
    ScopedDialogs installed{scripted};
    WaitDialog dialog;
};

TEST_F(WaitDialogTest, ProgressSweepsFromZeroToNinetyNineOncePerSecond) {
    EXPECT_EQ(timer("Timer1")->interval(), 10);
    dialog.execute(nullptr);
    QSet<int> seen;
    int wraps = 0;
    int last = progress()->value();
    EXPECT_EQ(last, 0);
    // From 0, the bar wraps on steps 100 and 200 and ends at 50, which makes 100 distinct values
    // and two wraps. At 10 ms a step, one sweep takes a second.
    for (int step = 0; step < 250; ++step) {
        tick(timer("Timer1"));
        const int now = progress()->value();
        seen.insert(now);
        if (now < last)
            ++wraps;
        EXPECT_TRUE(now == last + 1 || (last == 99 && now == 0)) << last << " -> " << now;
        last = now;
    }
    EXPECT_EQ(seen.size(), 100);
    EXPECT_EQ(wraps, 2);
}

TEST_F(WaitDialogTest, TimesOutAfterTenSecondsWithAProblemMessage) {
    EXPECT_EQ(timer("Timer2")->interval(), 10000);
    dialog.execute(nullptr);
    // The real interval was checked above; 20 ms replaces the ten seconds so the test need not sit
    // through them.
    timer("Timer2")->setInterval(20);
    timer("Timer2")->start();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !dialog.isVisible(); }, 5000));
    ASSERT_EQ(scripted.requests.size(), 1);
    EXPECT_EQ(scripted.requests[0].kind, MessageKind::Problem);
    EXPECT_EQ(scripted.requests[0].title, "-Проблем-");
    EXPECT_EQ(scripted.requests[0].text, "Грешка При четенето!");
    EXPECT_FALSE(timer("Timer1")->isActive());
    EXPECT_EQ(progress()->value(), 0);
}

TEST_F(WaitDialogTest, ClosedInTimeShowsNoMessage) {
    dialog.execute(nullptr);
    timer("Timer2")->setInterval(50);
    timer("Timer2")->start();
    ASSERT_TRUE(dialog.isVisible());
    dialog.CloseWait();
    // 120 ms is well past the 50 ms timeout, so a timer left running would have produced its
    // message by now.
    QTest::qWait(120);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(scripted.requests.isEmpty());
    EXPECT_FALSE(timer("Timer2")->isActive());
}

TEST_F(WaitDialogTest, CancelButtonClosesAndExecuteRestarts) {
    dialog.execute(nullptr);
    QTest::mouseClick(dialog.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    dialog.execute(nullptr);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(timer("Timer1")->isActive());
    EXPECT_TRUE(timer("Timer2")->isActive());
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    dialog.CloseWait();
}

} // namespace
