#include "config/core/WindowChain.h"

#include "dialogs/core/Dialogs.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace zrt::config {

namespace {

// The action of a command whose reply matters only to the run that sent it.
std::function<void(const std::string&, bool)>
ForCurrentRun(std::function<void(const std::string&)> action) {
    return [action = std::move(action)](const std::string& hex, bool currentRun) {
        if (currentRun && action)
            action(hex);
    };
}

} // namespace

QString NoLinkMessage() {
    return QStringLiteral("Нямате изградена връзка към Устройството!");
}

WindowChain::WindowChain(link::CommLink& link, LinkGuard linkEstablished, QObject* parent)
    : QObject(parent), link_(link), linkEstablished_(std::move(linkEstablished)) {}

void WindowChain::Attach(QWidget* owner) {
    owner_ = owner;
    attached_ = true;
}

void WindowChain::Detach() {
    CloseWait();
    owner_ = nullptr;
    attached_ = false;
    if (running_ && runKind_ == RunKind::Read)
        EndRun();
}

bool WindowChain::BeginRun(RunKind kind) {
    if (running_ && runKind_ == RunKind::Write && HasCommandsOnLink()) {
        Problem(QStringLiteral("Записът в Устройството още не е завършил. Опитайте отново след "
                               "малко."));
        return false;
    }
    ++run_;
    running_ = true;
    runKind_ = kind;
    writePlan_.clear();
    confirmed_.clear();
    cut_.reset();
    return true;
}

bool WindowChain::BeginWrite(const QStringList& settings) {
    if (!BeginRun(RunKind::Write))
        return false;
    for (const QString& setting : settings)
        PlanWriteStep(setting);
    return true;
}

int WindowChain::PlanWriteStep(const QString& setting) {
    writePlan_ << setting;
    confirmed_.push_back(false);
    return static_cast<int>(writePlan_.size()) - 1;
}

QString WindowChain::CutShortMessage(const WriteCut& cut, int) const {
    return WriteCutMessage(cut);
}

void WindowChain::EndRun() {
    ++run_;
    running_ = false;
}

void WindowChain::FailRun(const QString& text) {
    const bool tell = CanTell();
    EndRun();
    CloseWait();
    if (tell)
        QTimer::singleShot(0, this, [this, text] { ShowProblem(text); });
}

bool WindowChain::CanTell() const {
    return attached_ || (running_ && runKind_ == RunKind::Write);
}

void WindowChain::ShowProblem(const QString& text) {
    dialogs::dialogs().Problem(text, owner_);
}

std::uint8_t ReplyByte(const std::string& replyHex, int k) {
    return protocol::ReplyDataByte(replyHex, k).value_or(0);
}

bool WindowChain::LinkReady() {
    if (IsLinkEstablished())
        return true;
    Problem(NoLinkMessage());
    return false;
}

WindowChain::Action WindowChain::Guarded(Action action) {
    return
        [chain = QPointer<WindowChain>(this), action = std::move(action)](const std::string& hex) {
            if (chain && action)
                action(hex);
        };
}

link::DecoderRow WindowChain::GuardedRow(int replyBytes, Action update) {
    if (!update)
        return link::DecoderRow{replyBytes, {}};
    return link::DecoderRow{replyBytes,
                            Guarded([this, update = std::move(update)](const std::string& hex) {
                                if (!IsStaleReply())
                                    update(hex);
                            })};
}

bool WindowChain::Submit(std::uint8_t command, const protocol::Bytes& payload, Action action) {
    return SubmitFor(NoSetting, command, payload, ForCurrentRun(std::move(action)));
}

bool WindowChain::SubmitWriteStep(int setting, std::uint8_t command, const protocol::Bytes& payload,
                                  Action action) {
    return SubmitFor(setting, command, payload, ForCurrentRun(std::move(action)));
}

bool WindowChain::SubmitDelivered(std::uint8_t command, const protocol::Bytes& payload,
                                  DeliveredAction action) {
    return SubmitFor(NoSetting, command, payload, std::move(action));
}

bool WindowChain::SubmitWriteStepTellingRefusal(int setting, std::uint8_t command,
                                                const protocol::Bytes& payload, Action action) {
    callerTellsRefusal_ = true;
    const bool placed = SubmitFor(setting, command, payload, ForCurrentRun(std::move(action)));
    callerTellsRefusal_ = false;
    return placed;
}

bool WindowChain::SubmitFor(int setting, std::uint8_t command, const protocol::Bytes& payload,
                            DeliveredAction action) {
    const int serial = nextSerial_++;
    const int run = run_;
    const int slot = link_.SubmitCommand(
        link_.AddressBytes(), payload, command,
        Guarded([this, serial, run, setting, action = std::move(action)](const std::string& hex) {
            std::erase_if(sent_,
                          [serial](const SentCommand& sent) { return sent.serial == serial; });
            const bool currentRun = run == run_;
            if (currentRun && setting >= 0 && setting < static_cast<int>(confirmed_.size()))
                confirmed_[static_cast<std::size_t>(setting)] = true;
            if (action)
                action(hex, currentRun);
        }),
        [chain = QPointer<WindowChain>(this), serial, run, setting](link::CommandFailure) {
            if (chain)
                chain->CommandDropped(serial, run, setting);
        });
    if (slot < 0)
        return false;
    sent_.push_back({serial, slot, run, link_.Slots().Slot(slot).frame});
    return true;
}

void WindowChain::CommandDropped(int serial, int run, int setting) {
    std::erase_if(sent_, [serial](const SentCommand& sent) { return sent.serial == serial; });
    if (callerTellsRefusal_ || run != run_ || !running_ || runKind_ != RunKind::Write ||
        writePlan_.isEmpty())
        return;
    WriteCut cut;
    for (int index = 0; index < writePlan_.size(); ++index) {
        const QString& caption = writePlan_.at(index);
        if (confirmed_[static_cast<std::size_t>(index)])
            cut.written << caption;
        else if (index == setting)
            cut.unconfirmed << caption;
        else
            cut.notWritten << caption;
    }
    cut_ = cut;
    FailRun(CutShortMessage(cut, setting));
}

bool WindowChain::IsStaleReply() const {
    return std::any_of(sent_.begin(), sent_.end(), [this](const SentCommand& sent) {
        const link::CommandSlot& slot = link_.Slots().Slot(sent.slot);
        return sent.run != run_ && slot.status == link::SlotStatus::Processing &&
               slot.frame == sent.frame;
    });
}

bool WindowChain::HasCommandsOnLink() const {
    return std::any_of(sent_.begin(), sent_.end(),
                       [this](const SentCommand& sent) { return sent.run == run_; });
}

void WindowChain::RegisterRow(std::uint8_t command, int replyBytes, Action update) {
    link_.Decoder().RegisterRow(command, GuardedRow(replyBytes, std::move(update)));
}

void WindowChain::RegisterRow(std::uint8_t command, std::uint8_t selector, int replyBytes,
                              Action update) {
    link_.Decoder().RegisterRow(command, selector, GuardedRow(replyBytes, std::move(update)));
}

void WindowChain::RegisterSharedRow(std::uint8_t command, std::uint8_t selector, int replyBytes,
                                    Action update) {
    link_.Decoder().RegisterSharedRow(command, selector, GuardedRow(replyBytes, std::move(update)));
}

void WindowChain::OpenWait() {
    if (!attached_)
        return;
    waitOpen_ = true;
    dialogs::dialogs().ShowWait(owner_);
}

void WindowChain::CloseWait() {
    if (!waitOpen_)
        return;
    waitOpen_ = false;
    dialogs::dialogs().CloseWait();
}

void WindowChain::Problem(const QString& text) {
    if (attached_)
        dialogs::dialogs().Problem(text, owner_);
}

bool WindowChain::Confirm(const QString& question) {
    return attached_ && dialogs::dialogs().Confirm(question, owner_);
}

void WindowChain::Notice(const QString& text) {
    if (attached_)
        dialogs::dialogs().Notice(text, owner_);
}

} // namespace zrt::config
