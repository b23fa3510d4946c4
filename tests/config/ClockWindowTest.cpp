// The clock window against the simulated controller: setting the clock and reading it back, the
// deferred notice, following the computer's clock, and the connection guard.
#include "config/ui/ClockWindow.h"
#include "LinkedChainFixture.h"
#include "config/core/ClockDifference.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QLabel>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <chrono>

namespace zrt::config::test {
namespace {

const QString ClockChanged = QStringLiteral("Времевите характеристики на системата са променени!");

// Builds options for a simulated controller whose clock starts at the given local date and time.
sim::SimulatorOptions WithClock(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    using namespace std::chrono;
    sim::SimulatorOptions options;
    const local_days date{year(y) / month(mo) / day(d)};
    options.state.configuration.clock =
        sim::ControllerClock(date + hours(h) + minutes(mi) + seconds(s));
    return options;
}

// The condition never holds, so WaitUntil runs to its time limit of ms.
void Pump(int ms) {
    WaitUntil([] { return false; }, ms);
}

QDateTime Shown(const ClockValue& value) {
    return QDateTime(value.date, value.time);
}

class ClockWindowTest : public LinkedChainFixture {
protected:
    void Click(QToolButton* button) { button->click(); }

    TForm29 form{link, linkEstablished};
};

TEST_F(ClockWindowTest, ReadShowsTheControllersClock) {
    ASSERT_TRUE(Connect(WithClock(2024, 2, 29, 14, 30, 0)));
    form.Execute(nullptr);
    EXPECT_TRUE(SentCommands().isEmpty()) << "opening reads nothing";

    // Checked beforehand so that the test can see the read uncheck it. A box left on would go on
    // putting the computer's time over the date just read.
    form.CheckBox1->setChecked(true);
    Click(form.SpeedButton1);
    EXPECT_FALSE(form.CheckBox1->isChecked());
    ASSERT_TRUE(WaitUntil([&] { return form.ControllerClock().date == QDate(2024, 2, 29); }));
    // The simulated clock runs on while the reply is awaited, so up to five seconds past 14:30:00
    // are accepted.
    EXPECT_LE(Shown({QDate(2024, 2, 29), QTime(14, 30, 0)}).secsTo(Shown(form.ControllerClock())),
              5);
    EXPECT_EQ(SentCommands(), QStringList{"0900"});
    EXPECT_TRUE(dialogs.requests.isEmpty());
}

TEST_F(ClockWindowTest, WriteSetsTheClockAndANewReadShowsIt) {
    ASSERT_TRUE(Connect(WithClock(2024, 2, 29, 14, 30, 0)));
    form.Execute(nullptr);
    form.SetControllerClock({QDate(2099, 12, 31), QTime(23, 59, 58)});
    Click(form.SpeedButton2);

    // The notice waits for Timer2, after the completion action has returned.
    ASSERT_TRUE(WaitUntil([&] { return dialogs.texts() == QStringList{ClockChanged}; }));
    // F9 is followed by the seven record bytes: 63 is 99 for 2099, 0C and 1F are 31 December, 05
    // is Thursday, and 17 3B 3A is 23:59:58.
    EXPECT_EQ(SentCommands(), QStringList{"F9630C1F05173B3A"});
    EXPECT_FALSE(form.Chain().NoticeTimer()->isActive());

    // Moves the pickers off the written value, so that a year of 2099 or later can only come from
    // the new read.
    form.SetControllerClock({QDate(2024, 1, 1), QTime(0, 0, 0)});
    Click(form.SpeedButton1);
    // The year is compared with >= because the clock was set two seconds before midnight on New
    // Year's Eve and may already have passed into 2100.
    ASSERT_TRUE(WaitUntil([&] { return form.ControllerClock().date.year() >= 2099; }));
    const qint64 drift =
        Shown({QDate(2099, 12, 31), QTime(23, 59, 58)}).secsTo(Shown(form.ControllerClock()));
    EXPECT_GE(drift, 0);
    EXPECT_LE(drift, 5);
}

TEST_F(ClockWindowTest, TheDifferenceToTheComputersClockStandsBesideTheControllersTime) {
    using namespace std::chrono;
    // The controller starts 90 seconds ahead of the computer, which gives a difference known in
    // advance.
    sim::SimulatorOptions ahead;
    ahead.state.configuration.clock = sim::ControllerClock(sim::ComputerLocalTime() + 90s);
    ASSERT_TRUE(Connect(ahead));
    form.Execute(nullptr);
    EXPECT_TRUE(form.DifferenceLabel->text().isEmpty()) << "nothing is known before a read";

    // One second either way is allowed, since the difference is rounded to whole seconds and the
    // two clocks are not sampled at the same instant.
    const QStringList aboutNinetyAhead{ClockDifferenceText(89), ClockDifferenceText(90),
                                       ClockDifferenceText(91)};
    Click(form.SpeedButton1);
    ASSERT_TRUE(WaitUntil([&] { return !form.DifferenceLabel->text().isEmpty(); }));
    EXPECT_TRUE(aboutNinetyAhead.contains(form.DifferenceLabel->text()))
        << form.DifferenceLabel->text().toStdString();
    // Both clocks run on: the difference stays what it is while the time shown stays as read.
    const QString read = form.DifferenceLabel->text();
    const ClockValue shown = form.ControllerClock();
    // Longer than a second, so pickers that ran on by themselves would show a different time by
    // now.
    Pump(1300);
    EXPECT_EQ(form.ControllerClock(), shown);
    EXPECT_TRUE(aboutNinetyAhead.contains(form.DifferenceLabel->text()))
        << read.toStdString() << " became " << form.DifferenceLabel->text().toStdString();

    // Set to the computer's clock, the controller is no longer ahead.
    form.CheckBox1->setChecked(true);
    // Gives the checked box time to bring the computer's time into the pickers, which the write
    // then sends.
    Pump(300);
    Click(form.SpeedButton2);
    ASSERT_TRUE(WaitUntil([&] { return dialogs.texts() == QStringList{ClockChanged}; }));
    // The label has to follow from the write alone, as the read button is not clicked again.
    const QStringList inStep{ClockDifferenceText(-1), ClockDifferenceText(0),
                             ClockDifferenceText(1)};
    EXPECT_TRUE(inStep.contains(form.DifferenceLabel->text()))
        << form.DifferenceLabel->text().toStdString();
}

TEST_F(ClockWindowTest, SynchronisedPickersFollowTheComputersClock) {
    form.SetControllerClock({QDate(2001, 1, 1), QTime(1, 1, 1)});
    form.CheckBox1->setChecked(true);
    // The date is enough to wait for, because the pickers start in 2001 and can reach today only
    // by following the computer's clock.
    ASSERT_TRUE(WaitUntil([&] { return form.ControllerClock().date == QDate::currentDate(); }));
    EXPECT_LE(std::abs(QDateTime::currentDateTime().secsTo(Shown(form.ControllerClock()))), 2);
    EXPECT_EQ(form.DateTimePicker1->date(), QDate::currentDate());

    form.CheckBox1->setChecked(false);
    form.SetControllerClock({QDate(2001, 1, 1), QTime(1, 1, 1)});
    // Time in which a box that still had effect would overwrite the 2001 date.
    QTest::qWait(600);
    EXPECT_EQ(form.ControllerClock().date, QDate(2001, 1, 1));
}

TEST_F(ClockWindowTest, WithoutAConnectionNeitherButtonSends) {
    form.Execute(nullptr);
    form.CheckBox1->setChecked(true);
    Click(form.SpeedButton1);
    Click(form.SpeedButton2);
    // One message for each click; opening the window without a connection adds none of its own.
    EXPECT_EQ(dialogs.texts(), (QStringList{NoLinkMessage(), NoLinkMessage()}));
    EXPECT_TRUE(form.CheckBox1->isChecked()) << "a refused button leaves the box as it was";
}

// The record keeps the year in one byte counted from 2000, so 00 to FF covers 2000 to 2255. A date
// outside that range moves to the nearest end.
TEST_F(ClockWindowTest, PickersHoldTheYearsTheRecordCarries) {
    form.DateTimePicker4->setDate(QDate(1999, 12, 31));
    EXPECT_EQ(form.DateTimePicker4->date(), QDate(2000, 1, 1));
    form.DateTimePicker4->setDate(QDate(2256, 1, 1));
    EXPECT_EQ(form.DateTimePicker4->date(), QDate(2255, 12, 31));
}

TEST_F(ClockWindowTest, EscapeClosesTheWindow) {
    form.Execute(nullptr);
    // The focus is put in a picker because Escape has to close the window even when a child widget
    // receives the key first.
    form.DateTimePicker3->setFocus();
    QTest::keyClick(form.DateTimePicker3, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

} // namespace
} // namespace zrt::config::test
