/*
 * Shows the computer's clock beside the controller's and hands reads and writes to the chain. Each
 * timer tick refreshes the computer's pickers, copies the same moment into the controller's while
 * the check box is set, and renews the difference. A clock that the chain reports as read fills
 * the controller's pickers and sets a mark; a written one sets the mark alone. The difference
 * comes from that mark and the time elapsed since, so editing the pickers does not change it.
 */
#include "config/ui/ClockWindow.h"

#include "config/core/ClockDifference.h"
#include "config/ui/ToolWindowParts.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zrt::config {

namespace {

constexpr int FollowIntervalMs = 250;

QString Format(const char* format) {
    return QString::fromLatin1(format);
}

// A picker that says what it shows: its value is its text, its caption its description.
template <typename Picker>
Picker* MakePicker(const char* name, const QString& description, QWidget* parent) {
    auto* picker = new Picker(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setAccessibleDescription(description);
    return picker;
}

QDateEdit* MakeDatePicker(const char* name, const QString& description, QWidget* parent) {
    auto* picker = MakePicker<QDateEdit>(name, description, parent);
    picker->setDisplayFormat(Format("dd.MM.yyyy"));
    // Limits typing and the calendar to years the clock record can carry, so ControllerClock
    // cannot return a date outside them.
    picker->setDateRange(QDate(FirstClockYear, 1, 1), QDate(LastClockYear, 12, 31));
    picker->setCalendarPopup(true);
    return picker;
}

QTimeEdit* MakeTimePicker(const char* name, const QString& description, QWidget* parent) {
    auto* picker = MakePicker<QTimeEdit>(name, description, parent);
    picker->setDisplayFormat(Format("HH:mm:ss"));
    return picker;
}

} // namespace

TForm29::TForm29(link::CommLink& link, LinkGuard linkEstablished, QWidget* parent)
    : ChainWindow(parent), chain_(new ClockChain(link, std::move(linkEstablished), this)) {
    setObjectName(QStringLiteral("Form29"));
    setWindowTitle(QStringLiteral("-Часовник-"));
    // The base class keeps its own pointer to the chain; without this call its show and hide
    // handlers would skip attaching and detaching.
    SetChain(chain_);

    auto* computer = new QGroupBox(QStringLiteral("Дата/Час Компютър"), this);
    computer->setObjectName(QStringLiteral("GroupBox1"));
    DateTimePicker1 = MakeDatePicker("DateTimePicker1", QStringLiteral("Дата Компютър"), computer);
    DateTimePicker2 = MakeTimePicker("DateTimePicker2", QStringLiteral("Час Компютър"), computer);
    for (QAbstractSpinBox* shown : {static_cast<QAbstractSpinBox*>(DateTimePicker1),
                                    static_cast<QAbstractSpinBox*>(DateTimePicker2)}) {
        // Read-only stops the user's edits, while setDate and setTime from the timer still work.
        shown->setReadOnly(true);
        shown->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    // Takes back the popup that MakeDatePicker turned on, since this date is only for display.
    DateTimePicker1->setCalendarPopup(false);
    auto* computerRow = new QHBoxLayout(computer);
    computerRow->addWidget(DateTimePicker1);
    computerRow->addWidget(DateTimePicker2);

    auto* controller = new QGroupBox(QString::fromUtf8(ControllerClockCaption), this);
    controller->setObjectName(QStringLiteral("GroupBox2"));
    CheckBox1 = new QCheckBox(QStringLiteral("Синхронизирай с компютъра"), controller);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    DateTimePicker4 =
        MakeDatePicker("DateTimePicker4", QStringLiteral("Дата Контролер"), controller);
    DateTimePicker3 =
        MakeTimePicker("DateTimePicker3", QStringLiteral("Час Контролер"), controller);
    auto* controllerColumn = new QVBoxLayout(controller);
    controllerColumn->addWidget(CheckBox1);
    auto* controllerRow = new QHBoxLayout;
    controllerRow->addWidget(DateTimePicker4);
    controllerRow->addWidget(DateTimePicker3);
    controllerColumn->addLayout(controllerRow);
    DifferenceLabel = new QLabel(controller);
    DifferenceLabel->setObjectName(QStringLiteral("DifferenceLabel"));
    DifferenceLabel->setAccessibleDescription(
        QStringLiteral("Разлика между часовника на контролера и този на компютъра"));
    DifferenceLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    controllerColumn->addWidget(DifferenceLabel);

    SpeedButton1 = MakeSpeedButton("SpeedButton1", QStringLiteral("Прочети"), this);
    SpeedButton2 = MakeSpeedButton("SpeedButton2", QStringLiteral("Запиши"), this);
    SpeedButton3 = MakeSpeedButton("SpeedButton3", QStringLiteral("Затвори"), this);

    auto* page = new QVBoxLayout(this);
    // The window keeps to its layout's size hint, so it grows when the difference text first
    // appears and the user cannot resize it.
    page->setSizeConstraint(QLayout::SetFixedSize);
    page->addWidget(computer);
    page->addWidget(controller);
    page->addLayout(ButtonRow({SpeedButton1, SpeedButton2}, SpeedButton3));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(FollowIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &TForm29::FollowComputerClock);
    // Called once by hand so that the computer's pickers are right before the first tick. It uses
    // both groups' widgets and the label, so it must come after they are built. The check box is
    // still clear here, which is why the controller's pickers are filled separately below.
    FollowComputerClock();
    const QDateTime now = QDateTime::currentDateTime();
    SetControllerClock({now.date(), now.time()});
    Timer1->start();

    connect(chain_, &ClockChain::ClockRead, this, &TForm29::SetControllerClock);
    connect(chain_, &ClockChain::ClockRead, this, &TForm29::MarkControllerClock);
    connect(chain_, &ClockChain::ClockWritten, this, &TForm29::MarkControllerClock);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm29::ReadClicked);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm29::WriteClicked);
    connect(SpeedButton3, &QToolButton::clicked, this, &QDialog::reject);
}

void TForm29::Execute(QWidget* underButton) {
    ShowUnder(underButton);
}

// The picker can hold milliseconds that its format hides, because SetControllerClock may be given
// the computer's full time. They are dropped here: 14:05:09.731 becomes 14:05:09, the value the
// user sees.
ClockValue TForm29::ControllerClock() const {
    const QTime shown = DateTimePicker3->time();
    return {DateTimePicker4->date(), QTime(shown.hour(), shown.minute(), shown.second())};
}

void TForm29::SetControllerClock(const ClockValue& value) {
    DateTimePicker4->setDate(value.date);
    DateTimePicker3->setTime(value.time);
}

void TForm29::FollowComputerClock() {
    // One reading serves both pickers. Reading the date and then the time separately could, at
    // midnight, pair the old date with 00:00:00.
    const QDateTime now = QDateTime::currentDateTime();
    DateTimePicker1->setDate(now.date());
    DateTimePicker2->setTime(now.time());
    if (CheckBox1->isChecked())
        SetControllerClock({now.date(), now.time()});
    ShowDifference();
}

void TForm29::MarkControllerClock(const ClockValue& value) {
    controllerMark_ = QDateTime(value.date, value.time);
    sinceMark_.start();
    ShowDifference();
}

// Until a read or a write has set the mark there is nothing to compare, and the label stays empty.
void TForm29::ShowDifference() {
    if (!controllerMark_)
        return;
    // With a mark of 10:00:00 and 5000 ms elapsed, the controller's clock is taken to be 10:00:05;
    // against a computer showing 09:59:56 the two are 9 seconds apart. Past midnight the date
    // moves on as well.
    const QDateTime controllerNow = controllerMark_->addMSecs(sinceMark_.elapsed());
    const QString text =
        ClockDifferenceText(ClockDifferenceSeconds(controllerNow, QDateTime::currentDateTime()));
    // Set only when it changes: a screen reader hears a change, not four a second.
    if (DifferenceLabel->text() != text)
        DifferenceLabel->setText(text);
}

void TForm29::ReadClicked() {
    // Following stops only when the chain accepts the read. Were the box left set, the next tick
    // would replace the controller's time with the computer's.
    if (chain_->Read())
        CheckBox1->setChecked(false);
}

void TForm29::WriteClicked() {
    // The value is taken before the chain is asked, so a tick that runs meanwhile cannot change
    // what is written. If Write returns false, the box stays as it was and following goes on.
    const ClockValue shown = ControllerClock();
    if (chain_->Write(shown))
        CheckBox1->setChecked(false);
}

} // namespace zrt::config
