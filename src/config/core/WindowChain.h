// What every chain stands on (the configuration windows', the key operations, the event reads):
// the connection guard, commands and decoder rows that can never reach a chain that is gone,
// runs, and the wait dialog and messages of the window that shows the chain. A chain holds no
// widget: a window attaches itself while it is open, and zrt runs the same chain with no window.
//
// Every chain keeps these promises:
// - a problem message found in a completion action is shown after the reply hand-off returns, so
//   the communication thread never waits on a dialog (FailRun);
// - a reply to a command of an earlier run (or of a window closed since) is ignored, its decoder
//   row update and its completion action alike (BeginRun); only a reply whose records the
//   controller counts as delivered is still taken in, and leads no further (SubmitDelivered);
// - rows and actions reach the chain only while it exists, and the window only while it is
//   attached;
// - closing the window stops a read quietly; a write that has started runs to its end, and a
//   problem that ends it early is still told, over the screen;
// - a write that the link cuts short (no reply or a bad one to one of its commands, or the
//   connection lost) ends, and the user is told which of its settings were written and which
//   were not, over the window or, once it has closed, over the screen (BeginWrite);
// - an unexpected step ends the run and closes the wait dialog before its message (FailRun).
// - every command ends exactly once: its completion action, or the failure handler that the base
//   hands the link with it (a refused command, a failed exchange, the connection closed).
#pragma once

#include "config/core/WriteCut.h"
#include "link/core/CommLink.h"
#include "protocol/CommandCodes.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace zrt::config {

// The main window's LinkEstablished flag, read before every command a user starts.
using LinkGuard = std::function<bool()>;

// The connection guard's problem message.
QString NoLinkMessage();

// Command 02 reads configuration registers rr and rr + 1; F2 writes register rr (payload rr,
// value, 00).
inline constexpr std::uint8_t ReadRegisters = protocol::command::ReadRegisters;
inline constexpr std::uint8_t WriteRegister = protocol::command::WriteRegister;

// Reply data byte k of a reply that its decoder row has found long enough; 0 otherwise.
std::uint8_t ReplyByte(const std::string& replyHex, int k);

class WindowChain : public QObject {
    Q_OBJECT
public:
    WindowChain(link::CommLink& link, LinkGuard linkEstablished, QObject* parent = nullptr);

    // The window that shows the chain has opened: messages and the wait dialog go over `owner`
    // (nullptr: over the screen, as a tool without windows has it). A chain starts attached.
    void Attach(QWidget* owner);
    // The window has closed, and its wait dialog with it. A read stops: its replies still on
    // their way are ignored. A write goes on to its end but closes no wait dialog (by now
    // another window's may be up); only a problem that ends it early is still shown.
    void Detach();
    bool IsAttached() const { return attached_; }
    bool IsRunning() const { return running_; }
    // What the last write that the link cut short had and had not written; nothing once another
    // run has started, and after a write that ended any other way.
    const std::optional<WriteCut>& CutWrite() const { return cut_; }

protected:
    using Action = std::function<void(const std::string& replyHex)>;
    enum class RunKind { Read, Write };

    // Starts a run: replies to the commands of every earlier run are ignored from now on. False,
    // after a problem message, while a write of an earlier run still has commands on the link:
    // a write is never cut off halfway.
    bool BeginRun(RunKind kind);
    // BeginRun for a write of `settings`, by the captions the window gives them, in the order
    // its commands write them. When the link gives up on one of its commands the run ends (the
    // wait dialog first) and the user is told which settings were and were not written.
    bool BeginWrite(const QStringList& settings);
    // Adds a setting to the write in progress (an operation that joins it); its index for
    // SubmitWriteStep.
    int PlanWriteStep(const QString& setting);
    // The message of a write the link cut short at setting `dropped` (-1: a command of the run
    // that writes none): by default which settings were and were not written. A chain whose
    // write is a long run of one command (a range of keys) says it in its own words.
    virtual QString CutShortMessage(const WriteCut& cut, int dropped) const;
    // The run is done: replies still on their way are ignored.
    void EndRun();
    // An unexpected step or a refused value: the run ends, the wait dialog closes, and the
    // message follows once the completion action has returned, so that the communication thread
    // is not held while it waits for the user.
    void FailRun(const QString& text);

    link::CommLink& Link() { return link_; }

    bool IsLinkEstablished() const { return linkEstablished_ && linkEstablished_(); }
    // The connection guard: false, after its problem message, when the controller is not
    // identified.
    bool LinkReady();

    // SubmitCommand with the connection's address; false when the link refused the command. The
    // action runs only while this chain exists and the run that sent the command is still the
    // chain's run.
    bool Submit(std::uint8_t command, const protocol::Bytes& payload, Action action);
    // Submit for the command that writes setting `setting` (an index into BeginWrite's list):
    // its reply confirms the setting.
    bool SubmitWriteStep(int setting, std::uint8_t command, const protocol::Bytes& payload,
                         Action action);
    // SubmitWriteStep for a chain that tells a command the link refuses in its own words (with
    // the link's reason): a refusal only returns false, and the cut is told for a command that
    // the link took and then lost.
    bool SubmitWriteStepTellingRefusal(int setting, std::uint8_t command,
                                       const protocol::Bytes& payload, Action action);
    // A command whose records the controller counts as delivered once it has answered: dropping
    // its reply would lose them. Its action runs while this chain exists, for a reply to an
    // earlier run as well, and is told whether the reply belongs to the chain's run.
    using DeliveredAction = std::function<void(const std::string& replyHex, bool currentRun)>;
    bool SubmitDelivered(std::uint8_t command, const protocol::Bytes& payload,
                         DeliveredAction action);

    // Decoder rows whose updates run only while this chain exists, and not for a reply to a
    // command of one of its earlier runs. `replyBytes` is how many reply data bytes the update
    // and the completion action read.
    void RegisterRow(std::uint8_t command, int replyBytes, Action update = {});
    void RegisterRow(std::uint8_t command, std::uint8_t selector, int replyBytes,
                     Action update = {});
    // A row that another window reads from the same reply as well (register 04).
    void RegisterSharedRow(std::uint8_t command, std::uint8_t selector, int replyBytes,
                           Action update = {});

    // Commands of the run are still waiting for their replies (inside a completion action: other
    // than the one being answered).
    bool HasCommandsOnLink() const;

    void OpenWait();
    // Closes the wait dialog this chain opened, if it is still up.
    void CloseWait();

    // A problem message at the user's action, over the window.
    void Problem(const QString& text);
    // A yes/no question at the user's action, over the window; no without a window.
    bool Confirm(const QString& question);
    // A notice whose moment a timer of the chain chose.
    void Notice(const QString& text);

private:
    // A command this chain left on the link, known by its slot and frame until its reply.
    struct SentCommand {
        int serial;
        int slot;
        int run;
        protocol::Bytes frame;
    };
    // The setting index of a command that writes none.
    static constexpr int NoSetting = -1;

    link::DecoderRow GuardedRow(int replyBytes, Action update);
    Action Guarded(Action action);
    // The reply being decoded answers a command of an earlier run of this chain.
    bool IsStaleReply() const;
    bool SubmitFor(int setting, std::uint8_t command, const protocol::Bytes& payload,
                   DeliveredAction action);
    // The link let go of a command without its reply: the exchange failed, the connection
    // closed, or the command was never taken.
    void CommandDropped(int serial, int run, int setting);
    // Problems may still be shown: the window is open, or a write outlives it.
    bool CanTell() const;
    void ShowProblem(const QString& text);

    link::CommLink& link_;
    LinkGuard linkEstablished_;
    QWidget* owner_ = nullptr;
    bool attached_ = true;
    bool waitOpen_ = false;
    int run_ = 0;
    bool running_ = false;
    RunKind runKind_ = RunKind::Read;
    int nextSerial_ = 0;
    std::vector<SentCommand> sent_;
    // The settings of the write in progress, and which of them the controller confirmed.
    QStringList writePlan_;
    std::vector<bool> confirmed_;
    std::optional<WriteCut> cut_;
    // A command is being placed whose refusal its caller tells.
    bool callerTellsRefusal_ = false;
};

} // namespace zrt::config
