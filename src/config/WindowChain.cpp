#include "WindowChain.h"

#include "Dialogs.h"

#include <QPointer>
#include <QTimer>
#include <utility>

namespace zrt::config {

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
    // The pointer is tested before the action runs, so an action may capture this and still
    // outlive the chain in the link's tables.
    return
        [chain = QPointer<WindowChain>(this), action = std::move(action)](const std::string& hex) {
            if (chain && action)
                action(hex);
        };
}

link::DecoderRow WindowChain::GuardedRow(int replyBytes, Action update) {
    return link::DecoderRow{replyBytes, update ? Guarded(std::move(update)) : link::RowUpdate{}};
}

void WindowChain::Submit(std::uint8_t command, const protocol::Bytes& payload, Action action) {
    link_.SubmitCommand(link_.AddressBytes(), payload, command, Guarded(std::move(action)));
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
    // waitOpen_ stays false here, so a later CloseWait leaves another window's dialog alone.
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

void WindowChain::ProblemAfterReply(const QString& text) {
    if (!attached_)
        return;
    QTimer::singleShot(0, this, [this, text] { Problem(text); });
}

void WindowChain::Notice(const QString& text) {
    if (attached_)
        dialogs::dialogs().Notice(text, owner_);
}

} // namespace zrt::config
