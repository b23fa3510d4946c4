#include "config/core/ParametersChain.h"

#include <QTimer>
#include <array>
#include <utility>

namespace zrt::config {

namespace {

constexpr int ChainStart = 6;

// One step of both chains: the register, the step counter before its reply and after it. The
// decoder sets the counter to `after` where `sets` is true and moves it by after - before
// otherwise, so the register of the next step is the counter plus 1.
struct Step {
    std::uint8_t reg;
    int before;
    int after;
    bool sets;
};

constexpr std::array<Step, 7> Steps{{
    {0x07, 6, 7, false},
    {0x08, 7, 8, false},
    {0x09, 8, 0, true},
    {0x01, 0, 9, true},
    {0x0A, 9, 11, false},
    {0x0C, 11, 12, false},
    {0x0D, 12, 13, false},
}};
constexpr int LastStep = static_cast<int>(Steps.size()) - 1;
// A read whose counter is off in these first steps reports it; later steps just end.
constexpr int StepsThatReportAnError = 3;

int Moved(int counter, const Step& step) {
    return step.sets ? step.after : counter + step.after - step.before;
}

const QString ReadError = QStringLiteral("Грешка При четенето!");

constexpr std::uint8_t KeyPositionRegister = 0x01;

QString KeyPositionChangeQuestion(const QString& held, const QString& chosen) {
    return QStringLiteral("ВНИМАНИЕ!\n\rКонтролерът е на „") + held +
           QStringLiteral("“,\n\rпозиция, която списъкът на модела няма.\n\rДа бъде ли "
                          "сменена с „") +
           chosen +
           QStringLiteral("“?\n\rКонтролерът може да преразпредели паметта за ключове!\n\r"
                          "Желаете ли да продължите?");
}

// The notice for a door-open entry that the register's 5 s steps do not hold.
QString RoundedDoorOpenNotice(const QString& entry) {
    const int typed = entry.trimmed().toInt();
    const int written = DoorOpenSecondsWritten(entry);
    if (typed == written)
        return {};
    return QStringLiteral("Максимално време за отворена врата: въведени %1 сек., записани %2 "
                          "сек.\n\rКонтролерът пази това време на стъпки от 5 сек.")
        .arg(typed)
        .arg(written);
}

// "Събития за Памет: Събитие 01 - 08": the event kinds of one register.
QString EventsRangeCaption(int first, int last) {
    return QString::fromUtf8(EventsCaption) + QStringLiteral(": ") + EventCaption(first) +
           QStringLiteral(" - ") + QStringLiteral("%1").arg(last, 2, 10, QLatin1Char('0'));
}

} // namespace

QStringList ParametersChain::WriteSettings() {
    const std::pair<std::uint8_t, QString> captions[] = {
        {0x07, QString::fromUtf8(DoorOpenTimeCaption)},
        {0x08, QString::fromUtf8(BuzzerTimeCaption)},
        {0x09, QString::fromUtf8(UnlockButtonCaption)},
        {0x01, QString::fromUtf8(KeyPositionCaption)},
        {0x0A, QString::fromUtf8(RelockTimeCaption)},
        {0x0C, EventsRangeCaption(1, 8)},
        {0x0D, EventsRangeCaption(9, EventCount)},
    };
    QStringList settings;
    for (const Step& step : Steps) {
        for (const auto& [reg, caption] : captions) {
            if (reg == step.reg)
                settings << caption;
        }
    }
    return settings;
}

ParametersChain::ParametersChain(link::CommLink& link, LinkGuard linkEstablished, QObject* parent)
    : WindowChain(link, std::move(linkEstablished), parent) {
    RegisterDecoderRows();
}

void ParametersChain::SetListener(ParametersListener* listener, QWidget* dialogOwner) {
    listener_ = listener;
    Attach(dialogOwner);
}

void ParametersChain::RegisterDecoderRows() {
    for (int step = 0; step <= LastStep; ++step) {
        const std::uint8_t reg = Steps[static_cast<std::size_t>(step)].reg;
        RegisterRow(ReadRegisters, reg, 1, [this, step](const std::string& replyHex) {
            ReadRow(step, ReplyByte(replyHex, 0));
        });
        RegisterRow(WriteRegister, reg, 0, [this, step](const std::string&) { WriteRow(step); });
    }
}

void ParametersChain::Open(const QStringList& keyPositions, int usedKeys) {
    keyPositions_ = keyPositions;
    controllersPosition_.reset();
    acceptedPosition_.reset();
    const int fitting = KeyPositionForUsedKeys(usedKeys, static_cast<int>(keyPositions.size()));
    ChangeEntries([&](ParametersEntries& entries) { entries.keyPosition = fitting; }, false);
    if (listener_)
        listener_->ShowEntries();
    SetStatus(ParametersStatus::NotRead);
}

// --- Read -----------------------------------------------------------------------------------

void ParametersChain::Read() {
    ChangeEntries([](ParametersEntries& entries) {
        entries.unlockButton = false;
        entries.buzzerTime.clear();
        entries.doorOpenTime.clear();
    });
    readCounter_ = ChainStart;
    writeCounter_ = ChainStart;
    SetStatus(ParametersStatus::NotRead);
    if (!LinkReady() || !BeginRun(RunKind::Read))
        return;
    SubmitRead(0);
    OpenWait();
}

void ParametersChain::ReadRow(int step, std::uint8_t value) {
    const std::uint8_t reg = Steps[static_cast<std::size_t>(step)].reg;
    readCounter_ = Moved(readCounter_, Steps[static_cast<std::size_t>(step)]);
    if (reg == KeyPositionRegister)
        ControllerHoldsKeyPosition(value);
    // Only the user moves the key position; a read that selects one is no change.
    const bool marksChanged = reg != KeyPositionRegister;
    ChangeEntries(
        [&](ParametersEntries& entries) {
            switch (reg) {
            case 0x07:
                entries.doorOpenTime = QString::number(DoorOpenSecondsOfRegister(value));
                break;
            case 0x08:
                entries.buzzerTime = QString::number(SecondsOfRegister(value));
                break;
            case 0x09:
                entries.unlockButton = value != 0;
                break;
            case KeyPositionRegister:
                entries.keyPosition = value;
                break;
            case 0x0A:
                entries.relockTime = QString::number(SecondsOfRegister(value));
                break;
            case 0x0C:
                entries.events = static_cast<std::uint16_t>((entries.events & 0xFF00) | value);
                break;
            case 0x0D:
                entries.events = static_cast<std::uint16_t>((entries.events & 0x00FF) | value << 8);
                break;
            }
        },
        marksChanged);
}

void ParametersChain::SubmitRead(int step) {
    Submit(ReadRegisters, {Steps[static_cast<std::size_t>(step)].reg},
           [this, step](const std::string&) { ReadAction(step); });
}

void ParametersChain::ReadAction(int step) {
    const Step& expected = Steps[static_cast<std::size_t>(step)];
    if (readCounter_ == expected.after) {
        if (step < LastStep) {
            SubmitRead(step + 1);
            return;
        }
        EndRun();
        CloseWait();
        SetStatus(ParametersStatus::Read);
    } else if (readCounter_ == expected.before) {
        SubmitRead(step);
    } else if (step < StepsThatReportAnError) {
        FailRun(ReadError);
    } else {
        EndRun();
        CloseWait();
    }
}

// --- Write ----------------------------------------------------------------------------------

void ParametersChain::Write() {
    if (!IsLinkEstablished()) {
        Problem(NoLinkMessage());
        SetStatus(ParametersStatus::NotWritten);
        return;
    }
    if (status_ != ParametersStatus::Changed) {
        Problem(QStringLiteral("Няма Въведени Промени в настроките!"));
        return;
    }
    if (const QString problem = EntriesProblem(); !problem.isEmpty()) {
        Problem(problem);
        return;
    }
    if (!BeginWrite(WriteSettings()))
        return;
    readCounter_ = ChainStart;
    writeCounter_ = ChainStart;
    roundedNotice_.clear();
    SubmitWrite(0);
    OpenWait();
}

QString ParametersChain::EntriesProblem() const {
    for (const EntryValue& checked :
         {DoorOpenTimeValue(entries_.doorOpenTime), BuzzerTimeValue(entries_.buzzerTime),
          RelockTimeValue(entries_.relockTime),
          KeyPositionValue(entries_.keyPosition, static_cast<int>(keyPositions_.size()),
                           WritableOutsideTheList())}) {
        if (!checked.value)
            return checked.problem;
    }
    return {};
}

std::optional<std::uint8_t> ParametersChain::WriteValue(int step) {
    EntryValue checked;
    switch (Steps[static_cast<std::size_t>(step)].reg) {
    case 0x07:
        checked = DoorOpenTimeValue(entries_.doorOpenTime);
        if (checked.value)
            roundedNotice_ = RoundedDoorOpenNotice(entries_.doorOpenTime);
        break;
    case 0x08:
        checked = BuzzerTimeValue(entries_.buzzerTime);
        break;
    case 0x09:
        return entries_.unlockButton ? UnlockButtonOn : std::uint8_t{0};
    case KeyPositionRegister:
        checked = KeyPositionValue(entries_.keyPosition, static_cast<int>(keyPositions_.size()),
                                   WritableOutsideTheList());
        break;
    case 0x0A:
        checked = RelockTimeValue(entries_.relockTime);
        break;
    case 0x0C:
        return static_cast<std::uint8_t>(entries_.events & 0xFF);
    case 0x0D:
        return static_cast<std::uint8_t>(entries_.events >> 8);
    }
    if (!checked.value)
        FailRun(checked.problem);
    return checked.value;
}

void ParametersChain::SubmitWrite(int step) {
    // Each value is taken as the window shows it when its step is sent; an entry made invalid
    // while the chain ran ends it there.
    const std::optional<std::uint8_t> value = WriteValue(step);
    if (!value)
        return;
    const std::uint8_t reg = Steps[static_cast<std::size_t>(step)].reg;
    SubmitWriteStep(step, WriteRegister, {reg, *value, 0x00},
                    [this, step, reg, written = *value](const std::string&) {
                        if (reg == KeyPositionRegister)
                            ControllerHoldsKeyPosition(written);
                        WriteAction(step);
                    });
}

void ParametersChain::WriteRow(int step) {
    writeCounter_ = Moved(writeCounter_, Steps[static_cast<std::size_t>(step)]);
}

void ParametersChain::WriteAction(int step) {
    const Step& expected = Steps[static_cast<std::size_t>(step)];
    if (writeCounter_ == expected.after) {
        if (step < LastStep) {
            SubmitWrite(step + 1);
            return;
        }
        EndRun();
        CloseWait();
        SetStatus(ParametersStatus::Written);
        // Told once the reply hand-off has returned, as every message of a completion action.
        if (!roundedNotice_.isEmpty())
            QTimer::singleShot(0, this, [this, text = roundedNotice_] { Notice(text); });
    } else if (writeCounter_ == expected.before) {
        SubmitWrite(step);
    }
}

// --- Entries and status ---------------------------------------------------------------------

void ParametersChain::SetDoorOpenTime(const QString& text) {
    ChangeEntries([&](ParametersEntries& entries) { entries.doorOpenTime = text; });
}

void ParametersChain::SetBuzzerTime(const QString& text) {
    ChangeEntries([&](ParametersEntries& entries) { entries.buzzerTime = text; });
}

void ParametersChain::SetRelockTime(const QString& text) {
    ChangeEntries([&](ParametersEntries& entries) { entries.relockTime = text; });
}

void ParametersChain::SetUnlockButton(bool on) {
    ChangeEntries([&](ParametersEntries& entries) { entries.unlockButton = on; });
}

void ParametersChain::SetEvent(int index, bool on) {
    if (index < 0 || index >= EventCount)
        return;
    ChangeEntries([&](ParametersEntries& entries) {
        const auto bit = static_cast<std::uint16_t>(1u << index);
        entries.events =
            static_cast<std::uint16_t>(on ? entries.events | bit : entries.events & ~bit);
    });
}

void ParametersChain::SetKeyPosition(int position) {
    ChangeEntries([&](ParametersEntries& entries) { entries.keyPosition = position; });
}

QStringList ParametersChain::KeyPositionItems() const {
    QStringList items = keyPositions_;
    if (controllersPosition_)
        items.append(ControllersKeyPositionText(*controllersPosition_));
    return items;
}

int ParametersChain::KeyPositionItem() const {
    const int count = static_cast<int>(keyPositions_.size());
    if (entries_.keyPosition >= 0 && entries_.keyPosition < count)
        return entries_.keyPosition;
    if (controllersPosition_ && entries_.keyPosition == *controllersPosition_)
        return count;
    return -1;
}

void ParametersChain::ChooseKeyPosition(int item) {
    const int count = static_cast<int>(keyPositions_.size());
    int position = -1;
    if (item >= 0 && item < count)
        position = item;
    else if (controllersPosition_ && item == count)
        position = *controllersPosition_;
    if (controllersPosition_ && entries_.keyPosition == *controllersPosition_ &&
        position != *controllersPosition_ &&
        !Confirm(KeyPositionChangeQuestion(ControllersKeyPositionText(*controllersPosition_),
                                           KeyPositionItems().value(item)))) {
        // The list shows the controller's position again.
        if (listener_)
            listener_->ShowEntries();
        return;
    }
    SetKeyPosition(position);
}

void ParametersChain::AcceptKeyPosition(std::uint8_t value) {
    acceptedPosition_ = value;
}

std::optional<std::uint8_t> ParametersChain::WritableOutsideTheList() const {
    if (acceptedPosition_ && entries_.keyPosition == *acceptedPosition_)
        return acceptedPosition_;
    return controllersPosition_;
}

void ParametersChain::ControllerHoldsKeyPosition(std::uint8_t value) {
    std::optional<std::uint8_t> own;
    if (value >= keyPositions_.size())
        own = value;
    if (own == controllersPosition_)
        return;
    controllersPosition_ = own;
    if (listener_)
        listener_->ShowEntries();
}

void ParametersChain::ChangeEntries(const std::function<void(ParametersEntries&)>& change,
                                    bool marksChanged) {
    const ParametersEntries before = entries_;
    change(entries_);
    if (entries_ == before)
        return;
    if (listener_)
        listener_->ShowEntries();
    if (marksChanged)
        SetStatus(ParametersStatus::Changed);
}

void ParametersChain::SetStatus(ParametersStatus status) {
    if (status_ == status)
        return;
    status_ = status;
    if (listener_)
        listener_->ShowStatus();
}

} // namespace zrt::config
