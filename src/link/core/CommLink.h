// The link to the controller as the rest of the program sees it: one object for the whole run.
// Windows submit their commands here and register their reply rows here; the main window
// connects and disconnects here. A TCommThread exists only while connected and belongs to this
// object, so no window ever holds a pointer that dies with the connection.
//
// The link tells its own state through its signals (connected, identified, lost, closed, and the
// link state shown in words); the main window turns them into its widgets, zrt into messages and
// exit statuses. Every command ends exactly once: its completion action, or its failure handler
// with the reason.
//
// Everything here is called on the main thread, except what is marked otherwise.
#pragma once

#include <QMetaMethod>
#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "link/core/CommHistory.h"
#include "link/core/CommandSlots.h"
#include "link/core/HistoryLines.h"
#include "link/core/LinkState.h"
#include "link/core/ReplyDecoder.h"
#include "link/core/SyncType.h"
#include "platform/SerialLine.h"
#include "protocol/FrameCodec.h"

namespace zrt::link {

class TCommThread;

// What the main window hands over at connect, copied from its controls.
struct ConnectionInfo {
    QString portName;          // "ttyUSB0", informational
    QString speedText{"9600"}; // informational
    QString addressText{"A5A5"};
};

// The intervals of the link. Tests shorten them.
struct LinkTimings {
    // A ping is sent after this long without a command.
    std::chrono::milliseconds watchdog{10000};
};

class CommLink : public QObject {
    Q_OBJECT
public:
    explicit CommLink(CommHistory& history, QObject* parent = nullptr);
    // Ends a running connection (the close step runs, its signals unheard: the windows may be
    // gone; the failure handlers of the commands still waiting run).
    ~CommLink() override;

    CommLink(const CommLink&) = delete;
    CommLink& operator=(const CommLink&) = delete;

    // Takes effect at the next Connect().
    void SetTimings(LinkTimings timings) { timings_ = timings; }
    LinkTimings Timings() const { return timings_; }

    CommHistory& History() { return history_; }
    ReplyDecoder& Decoder() { return decoder_; }

    // --- Connection lifecycle -------------------------------------------------------------
    // Starts the communication thread on a line that the caller has opened and on which it has
    // run the connect-time detection. The thread runs one priority step below normal. False
    // (and the line is dropped) when a connection exists already or the line is not open.
    bool Connect(std::unique_ptr<platform::SerialLine> line, ConnectionInfo info);
    // Asks the thread to stop: the exchange in progress runs to its end, then the close step
    // runs and Closed() follows. Any thread may call it.
    void RequestTermination();
    // True from Connect() until the close step has run.
    bool IsConnected() const { return thread_ != nullptr; }

    // --- Commands ------------------------------------------------------------------------
    // Builds the frame and leaves it in the lowest free slot; returns the slot index. -1, with a
    // history line saying why, when there is no connection, the table is full or the frame is
    // longer than the 1000-byte transmit buffer; `failed` has then run (Refused) before the
    // return. Otherwise exactly one of `action` (after a reply its decoder row could read) and
    // `failed` runs later, inside a hand-off.
    int SubmitCommand(protocol::Address address, const protocol::Bytes& payload,
                      std::uint8_t command, CompletionAction action = {},
                      FailureHandler failed = {});
    // The two address bytes parsed from the address text of the connection (A5 A5 by default).
    protocol::Address AddressBytes() const { return address_; }
    QString AddressText() const { return info_.addressText; }

    // Send a ping at the end of the current cycle. Any thread may call it.
    void RequestPing();
    bool PingRequested() const { return pingRequested_.load(); }

    // The last decoded reply (hex text) and the frame it answered, valid in row updates and
    // completion actions (and until the next decode).
    const std::string& ReplyHex() const { return replyHex_; }
    const protocol::Bytes& SentFrame() const { return sentFrame_; }

    const CommandSlots& Slots() const { return slots_; }
    // True while a command with this command byte waits in the table or is being served.
    bool CommandQueued(std::uint8_t command) const;

    // --- Shared state read by the thread -------------------------------------------------
    LinkState State() const { return linkState_.load(); }
    // Keeps the state and tells it (StateChanged).
    void SetLinkState(LinkState state);

    // LinkEstablished: the controller answered its identification in this connection. Cleared by
    // every loss of the link, except a failed ping and a failed exchange while it is set.
    bool LinkEstablished() const { return linkEstablished_; }
    // The identification's production date arrived: link state "Връзка изградена", Identified().
    void SetIdentified();

    // The sync type in force (SyncIndex, a SyncType value); Auto until the settings or a
    // detection set it.
    int SyncIndex() const { return syncIndex_.load(); }
    void SetSyncIndex(int syncIndex) { syncIndex_.store(syncIndex); }

    // Set once the identified model's record has been applied in this connection; cleared at
    // every connect. While set, the thread skips the re-detection of the sync type.
    bool ProfileApplied() const { return profileApplied_.load(); }
    void SetProfileApplied() { profileApplied_.store(true); }

signals:
    // The communication thread is past its start (state "Не отговаря"): time to identify.
    void Connected();
    // A new link state, to be shown.
    void StateChanged(zrt::link::LinkState state);
    // The controller is identified (LinkEstablished is set).
    void Identified();
    // LinkEstablished was cleared and the identification panels are void; `identifyAgain` when
    // the identification is to be asked again (the line is alive).
    void Lost(bool identifyAgain);
    // A command's exchange failed (its failure handler has run): the wait dialog closes and the
    // identification is asked again.
    void ExchangeFailed(zrt::link::CommandFailure failure);
    // The ping was answered with 55 A5 0F F7, or its echo or answer did not come.
    void PingAnswered();
    void PingNotAnswered();
    // A re-detection set the sync type in force.
    void SyncIndexDetected(int syncIndex);
    // The close step has run: the connection is gone (IsConnected() is false). `lostReason`
    // says why when the line itself went away (an adapter pulled out), else it is empty.
    void Closed(const QString& lostReason);
    // A command took slot `slot`; CommandEnded follows exactly once for it, as the slot is freed
    // (slot -1: a command refused, which no CommandPlaced announced).
    void CommandPlaced(int slot);
    void CommandEnded(int slot, bool answered);

private slots:
    // Runs the hand-off the thread waits on, after appending the history lines it posted.
    void ServeHandOffs();

private:
    friend class TCommThread;

    // --- The thread's side of the hand-offs ----------------------------------------------
    // Appends the thread's history lines, then runs f on the main thread, and returns when f
    // has run. The channel synchronises through a std::mutex of ours, so that thread checkers
    // see the order that the hand-off makes.
    void RunOnMain(const std::function<void()>& f, std::vector<HistoryLine>& lines);
    // Appends history lines on the main thread without waiting, in order with the hand-offs.
    void PostLines(std::vector<HistoryLine>& lines);
    // Under handOffMutex_.
    void MoveLines(std::vector<HistoryLine>& lines);

    // --- Hand-offs: run on the main thread while the thread waits -------------------------
    void HandOffInitialise();
    void HandOffConnected();
    int HandOffTakeNext(protocol::Bytes& sentFrame);
    void HandOffDecode(int slot, const std::string& replyHex);
    void HandOffError(int slot, CommandFailure failure);
    void HandOffLineSilent();
    void HandOffLineIdle();
    void HandOffPingAnswered(const std::string& answerHex);
    void HandOffPingNotAnswered();
    void HandOffSyncIndexDetected(int syncIndex);
    void HandOffClose(const QString& lostReason);
    // Joins the threads whose close step has run.
    void ReapEndedThreads();

    // --- Waking the thread when it waits for work (any thread) ----------------------------
    // True when a command is pending, a ping is asked or termination is requested.
    bool HasWork() const;
    void Wake();
    // Waits until there is work or the deadline passes.
    void WaitForWork(std::chrono::steady_clock::time_point deadline);
    bool TerminationRequested() const { return terminationRequested_.load(); }
    int PendingCount() const { return pendingCount_.load(); }
    void ClearPingRequest() { pingRequested_.store(false); }
    void StoreSyncIndex(int syncIndex) { syncIndex_.store(syncIndex); }

    void LoseIdentification(bool identifyAgain);
    // Frees the slot and runs its failure handler.
    void FailCommand(int slot, CommandFailure failure);

    CommHistory& history_;
    LinkTimings timings_;
    ReplyDecoder decoder_;
    CommandSlots slots_;

    std::unique_ptr<TCommThread> thread_;
    // Threads past their close step, joined once their body has returned.
    std::vector<std::unique_ptr<TCommThread>> ended_;
    ConnectionInfo info_;
    protocol::Address address_ = protocol::DefaultAddress;

    std::string replyHex_;
    protocol::Bytes sentFrame_;

    std::atomic<LinkState> linkState_{LinkState::NoConnection};
    std::atomic<int> syncIndex_{static_cast<int>(SyncType::Auto)};
    bool linkEstablished_ = false;
    std::atomic<bool> profileApplied_{false};
    std::atomic<bool> pingRequested_{false};
    std::atomic<bool> terminationRequested_{false};
    // Pending slots, kept by SubmitCommand and take next; lets the thread skip take next.
    std::atomic<int> pendingCount_{0};

    mutable std::mutex wakeMutex_;
    std::condition_variable wake_;

    std::mutex handOffMutex_;
    const std::function<void()>* handOff_ = nullptr;
    std::vector<HistoryLine> postedLines_;
    bool serveScheduled_ = false;
    QMetaMethod serveHandOffs_;
};

} // namespace zrt::link
