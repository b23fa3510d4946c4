/*
 * Carries commands from the main thread to a communication thread and brings the results back.
 * SubmitCommand leaves a frame in the slot table and wakes the thread. The thread takes its work
 * and reports replies, failures and line states through RunOnMain, which blocks it while
 * ServeHandOffs runs the matching hand-off on the main thread, so the slot table and the history
 * need no lock of their own. Connect starts the thread; HandOffClose moves it to ended_, where it
 * stays until its body has returned.
 */
#include "link/core/CommLink.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <thread>

#include "link/core/CommThread.h"
#include "link/core/HistoryLines.h"

namespace zrt::link {

namespace {

// The thread copies a frame into its transmit buffer without checking the length, so SubmitCommand
// has to refuse longer ones.
constexpr std::size_t TransmitBufferSize = 1000;

// Takes exactly four characters, two hex pairs with the high byte first: "A5A5" gives {0xA5,
// 0xA5}. Another length, or a pair that does not parse, gives the default address as a whole,
// never half of the text.
protocol::Address ParseAddress(const QString& text) {
    const std::string latin = text.toStdString();
    if (latin.size() != 4) {
        return protocol::DefaultAddress;
    }
    const auto high = protocol::ParseHexPair(std::string_view(latin).substr(0, 2));
    const auto low = protocol::ParseHexPair(std::string_view(latin).substr(2, 2));
    if (!high || !low) {
        return protocol::DefaultAddress;
    }
    return {*high, *low};
}

} // namespace

CommLink::CommLink(CommHistory& history, QObject* parent) : QObject(parent), history_(history) {
    // Looked up by its text, so the string must match the slot's signature: after a rename the
    // index would be -1 and no hand-off would reach the main thread.
    serveHandOffs_ = metaObject()->method(metaObject()->indexOfSlot("ServeHandOffs()"));
}

CommLink::~CommLink() {
    // The program is ending: the windows may be gone, so nobody hears the close step.
    blockSignals(true);
    RequestTermination();
    // The thread may be waiting in a hand-off; serve them until its body has ended.
    while (thread_ != nullptr) {
        // Delivers the queued hand-offs without an event loop. The loop ends when HandOffClose has
        // moved thread_ away.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // After its close hand-off the thread still locks handOffMutex_, so the members must outlive
    // its body.
    for (const auto& ended : ended_) {
        while (!ended->Finished()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

bool CommLink::Connect(std::unique_ptr<platform::SerialLine> line, ConnectionInfo info) {
    if (thread_ || !line || !line->isOpen()) {
        return false;
    }
    info_ = std::move(info);
    address_ = ParseAddress(info_.addressText);
    // What the last connection left is cleared before Start(), since the new thread reads these
    // flags at once. The sync type is not reset and carries over.
    slots_.Clear();
    pendingCount_.store(0);
    replyHex_.clear();
    sentFrame_.clear();
    profileApplied_.store(false);
    pingRequested_.store(false);
    terminationRequested_.store(false);

    thread_ = std::make_unique<TCommThread>(*this, std::move(line));
    thread_->Start();
    return true;
}

void CommLink::RequestTermination() {
    terminationRequested_.store(true);
    Wake();
}

int CommLink::SubmitCommand(protocol::Address address, const protocol::Bytes& payload,
                            std::uint8_t command, CompletionAction action, FailureHandler failed) {
    protocol::Bytes frame = protocol::BuildFrame(command, address, payload);
    QString refusal;
    if (!thread_) {
        refusal = QStringLiteral("няма връзка");
    } else if (frame.size() > TransmitBufferSize) {
        refusal = QStringLiteral("кадърът е по-дълъг от 1000 байта");
    }
    if (refusal.isEmpty()) {
        // The frame is moved into the call, which is why a full table has it built again below for
        // the history line. The failure handler is copied, so it can still be run here.
        const int slot = slots_.Submit(std::move(frame), std::move(action), failed);
        if (slot >= 0) {
            // Stored before Wake(), because the waiting thread decides by this count whether there
            // is work.
            pendingCount_.store(slots_.PendingCount());
            Wake();
            emit CommandPlaced(slot);
            return slot;
        }
        frame = protocol::BuildFrame(command, address, payload);
        refusal = QStringLiteral("няма свободен ред в таблицата");
    }
    history_.Append(RefusedLine(HistoryNow(), frame, refusal));
    if (failed) {
        failed(CommandFailure::Refused);
    }
    emit CommandEnded(-1, false);
    return -1;
}

bool CommLink::CommandQueued(std::uint8_t command) const {
    // The command byte is the fourth byte of a frame; the size check below keeps shorter frames
    // from being read past their end.
    constexpr std::size_t CommandOffset = 3;
    for (int i = 0; i < CommandSlots::Count; ++i) {
        const CommandSlot& slot = slots_.Slot(i);
        if (slot.status != SlotStatus::Free && slot.frame.size() > CommandOffset &&
            slot.frame[CommandOffset] == command) {
            return true;
        }
    }
    return false;
}

void CommLink::RequestPing() {
    pingRequested_.store(true);
    Wake();
}

void CommLink::SetLinkState(LinkState state) {
    linkState_.store(state);
    emit StateChanged(state);
}

void CommLink::SetIdentified() {
    SetLinkState(LinkState::Established);
    linkEstablished_ = true;
    emit Identified();
}

// --- Hand-off channel --------------------------------------------------------------------

void CommLink::RunOnMain(const std::function<void()>& f, std::vector<HistoryLine>& lines) {
    {
        std::lock_guard lock(handOffMutex_);
        MoveLines(lines);
        // Only the address is kept: f stays valid because this call does not return before it has
        // run.
        handOff_ = &f;
    }
    // Must not be called on the main thread, which would then wait for itself.
    serveHandOffs_.invoke(this, Qt::BlockingQueuedConnection);
    std::lock_guard lock(handOffMutex_);
}

void CommLink::PostLines(std::vector<HistoryLine>& lines) {
    bool schedule = false;
    {
        std::lock_guard lock(handOffMutex_);
        MoveLines(lines);
        // One queued call serves all lines posted before it runs: three posts in a row schedule it
        // once.
        schedule = !serveScheduled_;
        serveScheduled_ = true;
    }
    if (schedule) {
        serveHandOffs_.invoke(this, Qt::QueuedConnection);
    }
}

void CommLink::MoveLines(std::vector<HistoryLine>& lines) {
    postedLines_.insert(postedLines_.end(), std::make_move_iterator(lines.begin()),
                        std::make_move_iterator(lines.end()));
    lines.clear();
}

// A call queued by PostLines may already find the hand-off that RunOnMain has set, and runs it.
// The blocking call behind it then finds null and merely releases the thread. Lines and hand-off
// are taken under one lock, so lines posted before a hand-off enter the history before it runs.
void CommLink::ServeHandOffs() {
    std::vector<HistoryLine> lines;
    const std::function<void()>* handOff = nullptr;
    {
        std::lock_guard lock(handOffMutex_);
        // Swapped out so that appending, and the hand-off itself, run without the mutex.
        lines.swap(postedLines_);
        serveScheduled_ = false;
        handOff = handOff_;
        handOff_ = nullptr;
    }
    for (const HistoryLine& line : lines) {
        history_.Append(line);
    }
    if (handOff != nullptr) {
        (*handOff)();
        // Pairs with the lock that RunOnMain takes after waking, which orders the writes of the
        // hand-off before the thread's next reads.
        std::lock_guard lock(handOffMutex_);
    }
}

// --- Hand-offs ---------------------------------------------------------------------------

void CommLink::HandOffInitialise() {
    history_.Append(InitObjectsLine(HistoryNow()));
}

void CommLink::HandOffConnected() {
    linkEstablished_ = false;
    SetLinkState(LinkState::NotAnswering);
    emit Connected();
}

int CommLink::HandOffTakeNext(protocol::Bytes& sentFrame) {
    const int slot = slots_.TakeNext();
    pendingCount_.store(slots_.PendingCount());
    if (slot >= 0) {
        // Writes into the thread's own buffer, which is sound because the thread is blocked
        // meanwhile. With no slot taken the buffer keeps its old frame.
        sentFrame = slots_.Slot(slot).frame;
    }
    return slot;
}

void CommLink::HandOffDecode(int slot, const std::string& replyHex) {
    history_.Append(DecodeLine(HistoryNow(), replyHex));
    replyHex_ = replyHex;
    sentFrame_ = slots_.Slot(slot).frame;
    // Taken out of the row first: the handlers may submit, and the row is freed after them.
    const CompletionAction action = slots_.Slot(slot).action;
    const FailureHandler failed = slots_.Slot(slot).failed;
    bool answered = false;
    if (const DecoderRow* row = decoder_.Find(sentFrame_)) {
        // A row that reads 6 data bytes refuses a reply with 4: neither update nor action runs,
        // and the command ends as BadReply.
        if (ReplyDataByteCount(replyHex_) < row->replyBytesRead) {
            history_.Append(
                UnreadableReplyLine(HistoryNow(), slot, replyHex_, row->replyBytesRead));
        } else {
            answered = true;
            // The row update goes first, so the completion action finds the decoded values in
            // place.
            if (row->update) {
                row->update(replyHex_);
            }
            if (action) {
                action(replyHex_);
            }
        }
    }
    // A reply too short for its row, or to a code that no row reads, is one nobody can read.
    if (!answered && failed) {
        failed(CommandFailure::BadReply);
    }
    slots_.Free(slot);
    pendingCount_.store(slots_.PendingCount());
    emit CommandEnded(slot, answered);
}

void CommLink::HandOffError(int slot, CommandFailure failure) {
    if (slot >= 0) {
        FailCommand(slot, failure);
    }
    emit ExchangeFailed(failure);
    // Before identification a failed exchange asks for it again; once identified, the link
    // survives the failure.
    if (!linkEstablished_) {
        LoseIdentification(true);
    }
}

void CommLink::FailCommand(int slot, CommandFailure failure) {
    // Freed first: the handler may place the command again.
    const FailureHandler failed = std::move(slots_.Slot(slot).failed);
    slots_.Free(slot);
    pendingCount_.store(slots_.PendingCount());
    // Announced before the handler runs: if that places the command again in the same slot, the
    // end of the old one still comes before the new CommandPlaced.
    emit CommandEnded(slot, false);
    if (failed) {
        failed(failure);
    }
}

void CommLink::HandOffLineSilent() {
    LoseIdentification(false);
    SetLinkState(LinkState::NotAnswering);
}

void CommLink::HandOffLineIdle() {
    LoseIdentification(true);
    // In this state the thread's next cycle detects the sync type again, unless a profile has been
    // applied.
    SetLinkState(LinkState::NotInCommMode);
}

void CommLink::HandOffPingAnswered(const std::string& answerHex) {
    // An answer with other bytes changes nothing and emits neither ping signal.
    if (answerHex !=
        protocol::BytesToHex(protocol::PingAnswer.data(), protocol::PingAnswer.size())) {
        return;
    }
    // Only a silent state is raised; an established link stays established.
    if (State() == LinkState::NotAnswering) {
        SetLinkState(LinkState::NotInCommMode);
    }
    emit PingAnswered();
}

void CommLink::HandOffPingNotAnswered() {
    SetLinkState(LinkState::NotAnswering);
    emit PingNotAnswered();
}

void CommLink::HandOffSyncIndexDetected(int syncIndex) {
    emit SyncIndexDetected(syncIndex);
}

void CommLink::HandOffClose(const QString& lostReason) {
    // No connection from here on: a failure handler that places its command again is refused.
    ended_.push_back(std::move(thread_));
    // The thread only returns from here on; it is joined once this hand-off is over.
    QMetaObject::invokeMethod(this, &CommLink::ReapEndedThreads, Qt::QueuedConnection);
    // The table is emptied here, but the handlers run from this list at the end, when the line is
    // closed and the state already says NoConnection.
    const std::vector<CommandSlots::Dropped> dropped = slots_.Clear();
    pendingCount_.store(0);
    ended_.back()->Line().close();
    if (!lostReason.isEmpty()) {
        history_.Append(LineLostLine(HistoryNow(), lostReason));
    }
    history_.Append(CloseLine(HistoryNow()));
    LoseIdentification(false);
    SetLinkState(LinkState::NoConnection);
    for (const CommandSlots::Dropped& command : dropped) {
        emit CommandEnded(command.index, false);
        if (command.failed) {
            command.failed(CommandFailure::ConnectionLost);
        }
    }
    emit Closed(lostReason);
}

void CommLink::ReapEndedThreads() {
    // Erasing a thread joins it, so only finished ones go; the rest are looked at again after a
    // millisecond without blocking the main thread.
    std::erase_if(ended_, [](const auto& ended) { return ended->Finished(); });
    if (!ended_.empty()) {
        QTimer::singleShot(1, this, &CommLink::ReapEndedThreads);
    }
}

void CommLink::LoseIdentification(bool identifyAgain) {
    // Cleared before the signal, so that its listeners already see the link as lost.
    linkEstablished_ = false;
    emit Lost(identifyAgain);
}

// --- Waking the thread -------------------------------------------------------------------

bool CommLink::HasWork() const {
    return pendingCount_.load() > 0 || pingRequested_.load() || terminationRequested_.load();
}

void CommLink::Wake() {
    {
        // Taken so that a thread between its check and its wait cannot miss the change.
        std::lock_guard lock(wakeMutex_);
    }
    wake_.notify_all();
}

void CommLink::WaitForWork(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(wakeMutex_);
    // The condition is tested before the first wait, so work that arrived earlier returns at once,
    // and a spurious wake-up goes back to waiting.
    wake_.wait_until(lock, deadline, [this] { return HasWork(); });
}

} // namespace zrt::link
