// What every configuration window's chain stands on: the connection guard, commands and decoder
// rows that can never reach a chain that is gone, and the wait dialog and messages of the window
// that shows the chain. A chain holds no widget: a window attaches itself while it is open, and
// a command-line tool can run the same chain with no window at all.
#pragma once

#include "CommLink.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace zrt::config {

// The main window's LinkEstablished flag, read before every command a user starts.
using LinkGuard = std::function<bool()>;

// The connection guard's problem message.
QString NoLinkMessage();

// Command 02 reads configuration registers rr and rr + 1; F2 writes register rr (payload rr,
// value, 00).
inline constexpr std::uint8_t ReadRegisters = 0x02;
inline constexpr std::uint8_t WriteRegister = 0xF2;

// Reply data byte k of a reply that its decoder row has found long enough; 0 otherwise.
std::uint8_t ReplyByte(const std::string& replyHex, int k);

class WindowChain : public QObject {
    Q_OBJECT
public:
    WindowChain(link::CommLink& link, LinkGuard linkEstablished, QObject* parent = nullptr);

    // The window that shows the chain has opened: messages and the wait dialog go over `owner`
    // (nullptr: over the screen, as a tool without windows has it). A chain starts attached.
    void Attach(QWidget* owner);
    // The window has closed, and its wait dialog with it. A reply still on its way updates the
    // chain's values, but it closes no wait dialog (by now another window's may be up) and shows
    // no message.
    void Detach();
    bool IsAttached() const { return attached_; }

protected:
    using Action = std::function<void(const std::string& replyHex)>;

    link::CommLink& Link() { return link_; }

    bool IsLinkEstablished() const { return linkEstablished_ && linkEstablished_(); }
    // The connection guard: false, after its problem message, when the controller is not
    // identified.
    bool LinkReady();

    // SubmitCommand with the connection's address. The action runs only while this chain exists.
    void Submit(std::uint8_t command, const protocol::Bytes& payload, Action action);

    // Decoder rows whose updates run only while this chain exists. `replyBytes` is how many
    // reply data bytes the update and the completion action read.
    void RegisterRow(std::uint8_t command, int replyBytes, Action update = {});
    void RegisterRow(std::uint8_t command, std::uint8_t selector, int replyBytes,
                     Action update = {});
    // A row that another window reads from the same reply as well (register 04).
    void RegisterSharedRow(std::uint8_t command, std::uint8_t selector, int replyBytes,
                           Action update = {});

    void OpenWait();
    // Closes the wait dialog this chain opened, if it is still up.
    void CloseWait();

    // A problem message at the user's action, over the window.
    void Problem(const QString& text);
    // A problem message found by a completion action: shown once the action has returned, so
    // that the communication thread is not held while it waits for the user.
    void ProblemAfterReply(const QString& text);
    // A notice whose moment a timer of the chain chose.
    void Notice(const QString& text);

private:
    link::DecoderRow GuardedRow(int replyBytes, Action update);
    Action Guarded(Action action);

    link::CommLink& link_;
    LinkGuard linkEstablished_;
    QWidget* owner_ = nullptr;
    bool attached_ = true;
    bool waitOpen_ = false;
};

} // namespace zrt::config
