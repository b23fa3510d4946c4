#include "MaintenanceChain.h"

#include "CommLink.h"
#include "Dialogs.h"

#include <QTimer>

namespace zrt::config {

namespace {

constexpr std::uint8_t ReadRegister = 0x02;
constexpr std::uint8_t WriteRegister = 0xF2;
constexpr std::uint8_t ReadMaxCycles = 0x23;
constexpr std::uint8_t ServiceRegister = 0x04;
constexpr int ServiceStart = 3;
constexpr int LastStep = static_cast<int>(MaintenanceSteps.size()) - 1;

const QString NoLinkMessage = QStringLiteral("Нямате изградена връзка към Устройството!");

std::uint8_t DataByte(const std::string& replyHex, int k) {
    return protocol::ReplyDataByte(replyHex, k).value_or(0);
}

} // namespace

MaintenanceChain::MaintenanceChain(link::CommLink& link, std::function<bool()> linkEstablished,
                                   QObject* parent)
    : QObject(parent), link_(link), linkEstablished_(std::move(linkEstablished)),
      timer1_(new QTimer(this)) {
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(1);
    connect(timer1_, &QTimer::timeout, this, &MaintenanceChain::ShowServiceNotice);
    RegisterDecoderRows();
}

void MaintenanceChain::SetListener(MaintenanceListener* listener, QWidget* dialogOwner) {
    listener_ = listener;
    dialogOwner_ = dialogOwner;
}

void MaintenanceChain::RegisterDecoderRows() {
    link::ReplyDecoder& decoder = link_.Decoder();
    for (int step = 0; step <= LastStep; ++step) {
        const MaintenanceStep& entry = MaintenanceSteps[static_cast<std::size_t>(step)];
        decoder.RegisterRow(
            ReadRegister, entry.reg,
            {MaintenanceReplyBytes(entry.update),
             [this, step](const std::string& replyHex) { ReadRow(step, replyHex); }});
    }
    decoder.RegisterRow(ReadMaxCycles, {2, {}});
    decoder.RegisterSharedRow(ReadRegister, ServiceRegister,
                              {1, [this](const std::string&) { ++readCounter_; }});
    decoder.RegisterSharedRow(WriteRegister, ServiceRegister,
                              {0, [this](const std::string&) { ++writeCounter_; }});
}

// --- Reads ----------------------------------------------------------------------------------

void MaintenanceChain::ReadAll() {
    ++chain_;
    EmptyFields(0, MaintenanceFieldCount);
    readCounter_ = MaintenanceChainStart;
    writeCounter_ = MaintenanceChainStart;
    if (!CheckLink())
        return;
    SubmitRead(0);
    const int chain = chain_;
    link_.SubmitCommand(
        link_.AddressBytes(), {0x00}, ReadMaxCycles,
        [this, chain](const std::string& replyHex) { MaxCycRead(replyHex, chain); });
    dialogs::dialogs().ShowWait(dialogOwner_);
}

void MaintenanceChain::ReadCounters() {
    ++chain_;
    readCounter_ = CountersReadStart;
    EmptyFields(CounterField(1), MaintenanceFieldCount);
    if (!CheckLink())
        return;
    ReadAction(CountersReadStep, chain_);
    dialogs::dialogs().ShowWait(dialogOwner_);
}

void MaintenanceChain::ReadRow(int step, const std::string& replyHex) {
    const MaintenanceStep& entry = MaintenanceSteps[static_cast<std::size_t>(step)];
    readCounter_ += entry.after - entry.before;
    QString& field = fields_[static_cast<std::size_t>(entry.field)];
    field = UpdatedField(entry.update, field, DataByte(replyHex, 0), DataByte(replyHex, 1));
    ShowFields();
}

void MaintenanceChain::SubmitRead(int step) {
    const int chain = chain_;
    link_.SubmitCommand(link_.AddressBytes(),
                        {MaintenanceSteps[static_cast<std::size_t>(step)].reg}, ReadRegister,
                        [this, step, chain](const std::string&) { ReadAction(step, chain); });
}

void MaintenanceChain::ReadAction(int step, int chain) {
    if (chain != chain_)
        return;
    const MaintenanceStep& entry = MaintenanceSteps[static_cast<std::size_t>(step)];
    if (readCounter_ == entry.after) {
        if (step < LastStep)
            SubmitRead(step + 1);
        else
            dialogs::dialogs().CloseWait();
    } else if (readCounter_ == entry.before) {
        SubmitRead(step);
    } else {
        ++chain_;
        dialogs::dialogs().CloseWait();
        dialogs::dialogs().Problem(QStringLiteral("Грешка При четенето!"), dialogOwner_);
    }
}

void MaintenanceChain::MaxCycRead(const std::string& replyHex, int chain) {
    if (chain != chain_)
        return;
    fields_[CriterionField(10)] = MaxCyclesText(DataByte(replyHex, 0), DataByte(replyHex, 1));
    ShowFields();
}

// --- Service requests -----------------------------------------------------------------------

void MaintenanceChain::RequestService(std::uint8_t flag) {
    const std::optional<ServiceRequest> request = ServiceRequestFor(flag);
    if (!request || !CheckLink())
        return;
    if (!dialogs::dialogs().Confirm(QString::fromUtf8(request->question), dialogOwner_)) {
        Focus();
        return;
    }
    ++chain_;
    readCounter_ = ServiceStart;
    writeCounter_ = ServiceStart;
    register04_ = 0;
    serviceFlag_ = flag;
    const int chain = chain_;
    link_.SubmitCommand(
        link_.AddressBytes(), {ServiceRegister}, ReadRegister,
        [this, chain](const std::string& replyHex) { ClearErrors(replyHex, chain); });
    dialogs::dialogs().ShowWait(dialogOwner_);
}

void MaintenanceChain::ClearErrors(const std::string& replyHex, int chain) {
    if (chain != chain_)
        return;
    if (writeCounter_ == ServiceStart) {
        // The other bits of register 04 go back as they were read.
        register04_ = DataByte(replyHex, 0);
        const auto value = static_cast<std::uint8_t>(register04_ | serviceFlag_);
        link_.SubmitCommand(link_.AddressBytes(), {ServiceRegister, value, 0x00}, WriteRegister,
                            [this, chain](const std::string& reply) { ClearErrors(reply, chain); });
        return;
    }
    dialogs::dialogs().CloseWait();
    timer1_->start();
}

void MaintenanceChain::ShowServiceNotice() {
    timer1_->stop();
    if (const std::optional<ServiceRequest> request = ServiceRequestFor(serviceFlag_))
        dialogs::dialogs().Notice(QString::fromUtf8(request->notice), dialogOwner_);
    Focus();
}

void MaintenanceChain::Abandon() {
    ++chain_;
    timer1_->stop();
    dialogs::dialogs().CloseWait();
}

// --- Helpers --------------------------------------------------------------------------------

bool MaintenanceChain::CheckLink() {
    if (linkEstablished_())
        return true;
    dialogs::dialogs().Problem(NoLinkMessage, dialogOwner_);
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
