#include "config/core/MaintenanceChain.h"
#include "protocol/CommandCodes.h"

#include <QTimer>

namespace zrt::config {

namespace {

constexpr std::uint8_t ReadMaxCycles = protocol::command::ReadMaxCycles;
constexpr std::uint8_t ServiceRegister = 0x04;
constexpr int ServiceStart = 3;
constexpr int LastStep = static_cast<int>(MaintenanceSteps.size()) - 1;

} // namespace

MaintenanceChain::MaintenanceChain(link::CommLink& link, LinkGuard linkEstablished, QObject* parent)
    : WindowChain(link, std::move(linkEstablished), parent), timer1_(new QTimer(this)) {
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(1);
    connect(timer1_, &QTimer::timeout, this, &MaintenanceChain::ShowServiceNotice);
    RegisterDecoderRows();
}

void MaintenanceChain::SetListener(MaintenanceListener* listener, QWidget* dialogOwner) {
    listener_ = listener;
    Attach(dialogOwner);
}

void MaintenanceChain::RegisterDecoderRows() {
    for (int step = 0; step <= LastStep; ++step) {
        const MaintenanceStep& entry = MaintenanceSteps[static_cast<std::size_t>(step)];
        RegisterRow(ReadRegisters, entry.reg, MaintenanceReplyBytes(entry.update),
                    [this, step](const std::string& replyHex) { ReadRow(step, replyHex); });
    }
    RegisterRow(ReadMaxCycles, 2);
    RegisterSharedRow(ReadRegisters, ServiceRegister, 1,
                      [this](const std::string&) { ++readCounter_; });
    RegisterSharedRow(WriteRegister, ServiceRegister, 0,
                      [this](const std::string&) { ++writeCounter_; });
}

// --- Reads ----------------------------------------------------------------------------------

void MaintenanceChain::ReadAll() {
    EmptyFields(0, MaintenanceFieldCount);
    readCounter_ = MaintenanceChainStart;
    writeCounter_ = MaintenanceChainStart;
    if (!CheckLink() || !BeginRun(RunKind::Read))
        return;
    stepsDone_ = false;
    maxCyclesDone_ = false;
    SubmitRead(0);
    Submit(ReadMaxCycles, {protocol::NoArgument},
           [this](const std::string& replyHex) { MaxCycRead(replyHex); });
    OpenWait();
}

void MaintenanceChain::ReadCounters() {
    readCounter_ = CountersReadStart;
    EmptyFields(CounterField(1), MaintenanceFieldCount);
    if (!CheckLink() || !BeginRun(RunKind::Read))
        return;
    stepsDone_ = false;
    maxCyclesDone_ = true;
    ReadAction(CountersReadStep);
    OpenWait();
}

void MaintenanceChain::ReadRow(int step, const std::string& replyHex) {
    const MaintenanceStep& entry = MaintenanceSteps[static_cast<std::size_t>(step)];
    readCounter_ += entry.after - entry.before;
    QString& field = fields_[static_cast<std::size_t>(entry.field)];
    field = UpdatedField(entry.update, field, ReplyByte(replyHex, 0), ReplyByte(replyHex, 1));
    ShowFields();
}

void MaintenanceChain::SubmitRead(int step) {
    Submit(ReadRegisters, {MaintenanceSteps[static_cast<std::size_t>(step)].reg},
           [this, step](const std::string&) { ReadAction(step); });
}

void MaintenanceChain::ReadAction(int step) {
    const MaintenanceStep& entry = MaintenanceSteps[static_cast<std::size_t>(step)];
    if (readCounter_ == entry.after) {
        if (step < LastStep) {
            SubmitRead(step + 1);
            return;
        }
        CloseWait();
        stepsDone_ = true;
        EndReadIfAnswered();
    } else if (readCounter_ == entry.before) {
        SubmitRead(step);
    } else {
        FailRun(QStringLiteral("Грешка При четенето!"));
    }
}

void MaintenanceChain::MaxCycRead(const std::string& replyHex) {
    fields_[CriterionField(10)] = MaxCyclesText(ReplyByte(replyHex, 0), ReplyByte(replyHex, 1));
    ShowFields();
    maxCyclesDone_ = true;
    EndReadIfAnswered();
}

void MaintenanceChain::EndReadIfAnswered() {
    if (stepsDone_ && maxCyclesDone_)
        EndRun();
}

// --- Service requests -----------------------------------------------------------------------

void MaintenanceChain::RequestService(std::uint8_t flag) {
    const std::optional<ServiceRequest> request = ServiceRequestFor(flag);
    if (!request || !CheckLink())
        return;
    if (!Confirm(QString::fromUtf8(request->question))) {
        Focus();
        return;
    }
    if (!BeginWrite({QString::fromUtf8(request->button).trimmed()}))
        return;
    readCounter_ = ServiceStart;
    writeCounter_ = ServiceStart;
    register04_ = 0;
    serviceFlag_ = flag;
    Submit(ReadRegisters, {ServiceRegister},
           [this](const std::string& replyHex) { ClearErrors(replyHex); });
    OpenWait();
}

void MaintenanceChain::ClearErrors(const std::string& replyHex) {
    if (writeCounter_ == ServiceStart) {
        // The other bits of register 04 go back as they were read.
        register04_ = ReplyByte(replyHex, 0);
        const auto value = static_cast<std::uint8_t>(register04_ | serviceFlag_);
        SubmitWriteStep(0, WriteRegister, {ServiceRegister, value, 0x00},
                        [this](const std::string& reply) { ClearErrors(reply); });
        return;
    }
    EndRun();
    CloseWait();
    timer1_->start();
}

void MaintenanceChain::ShowServiceNotice() {
    timer1_->stop();
    if (const std::optional<ServiceRequest> request = ServiceRequestFor(serviceFlag_))
        Notice(QString::fromUtf8(request->notice));
    // The controller dates a battery change and a maintenance visit itself: the counters and
    // dates are read again, so that the window does not go on showing the old date (unless the
    // user has already started something else).
    if ((serviceFlag_ == BatteryChangedFlag || serviceFlag_ == MaintenanceDoneFlag) && !IsRunning())
        ReadCounters();
    else
        Focus();
}

void MaintenanceChain::Abandon() {
    timer1_->stop();
    Detach();
}

// --- Helpers --------------------------------------------------------------------------------

bool MaintenanceChain::CheckLink() {
    if (LinkReady())
        return true;
    Focus();
    return false;
}

void MaintenanceChain::EmptyFields(int from, int to) {
    for (int field = from; field < to; ++field)
        fields_[static_cast<std::size_t>(field)].clear();
    ShowFields();
}

void MaintenanceChain::ShowFields() {
    if (listener_)
        listener_->ShowFields();
}

void MaintenanceChain::Focus() {
    if (listener_)
        listener_->FocusWindow();
}

} // namespace zrt::config
