// The operations of the keys window on the controller's key table, without widgets: each checks
// the connection, asks the window's question where there is one, places its command and reacts
// in its completion action (ReadKeyCount, ReadkeyStat, EraseKey, ...), which tells the listener
// what came back or which notice is due. The range erase sends one 68 at a time, the next after
// the previous reply.
//
// Nothing waits on a pending command, and nothing is refused because another is pending: an
// operation started while a write is still on the link joins the write's run, so the slot table
// queues it and every reply of the run is acted on. Otherwise an operation begins a run of its
// own, and the replies to reads of earlier runs are ignored: a read shows what was asked last,
// and closing the window stops it. A write runs to its end after the window has closed (a range
// erase to its last key) and still tells its notice, or where it stopped.
#pragma once

#include "config/core/WindowChain.h"
#include "keys/core/KeyCommands.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace zrt::keys {

class KeyOperationsListener {
public:
    virtual ~KeyOperationsListener() = default;
    // 57.
    virtual void KeyCountRead(const KeyCounts& counts) = 0;
    // 6D.
    virtual void KeyStatusRead(std::uint8_t type, std::uint8_t status) = 0;
    // 6E.
    virtual void PresentedKeyRead(const KeyPosition& position) = 0;
    // An operation's reply came: show this notice.
    virtual void NoticeDue(const QString& notice) = 0;
    // The connection guard has shown its message: the focus goes back to the window.
    virtual void FocusWindow() {}
};

// The state of a range erase: the first and last key numbers and the one whose erase is out.
struct KeyRange {
    int first = 0;
    int last = 0;
    int next = 0;
    // The range's setting in the write's plan.
    int step = -1;
};

class KeyOperations : public config::WindowChain {
    Q_OBJECT
public:
    // Registers the key commands' decoder rows. `linkEstablished` is the main window's flag.
    KeyOperations(link::CommLink& link, config::LinkGuard linkEstablished,
                  KeyOperationsListener& listener, QObject* parent = nullptr);

    // Each returns false when nothing was sent: no connection (after the guard's message), a
    // question answered no, or a command the link refused (its message follows once the call
    // has returned, as the refusal of a range erase's later step does inside a reply's hand-off).
    bool ReadKeyCounts();
    bool ReadKeyStatus(int keyNumber);
    bool EraseKey(int keyNumber);
    // The keys first to last, in ascending order, each once. A range ending before its start is
    // not begun: the user is told so.
    bool EraseRange(int first, int last);
    bool ReplaceKey(int keyNumber);
    // `choice` is an index of KeyStatusChoices; with none chosen nothing happens.
    bool ChangeStatus(int keyNumber, int choice);
    bool AddKey();
    bool WriteKeyAt(int keyNumber);
    bool EraseAll();
    bool CheckKey();
    bool AddMaster();

    // The range erase begun last (RangeFirst, RangeLast, RangeNext).
    KeyRange Range() const { return range_ ? *range_ : KeyRange{}; }

private:
    // The guard and, when there is one, the question; true when the operation may go on.
    bool MayStart(const QString& question = {});
    // Joins the write whose commands are still on the link, or begins a run of `kind`.
    bool Join(RunKind kind);
    // Places the command (a write as the step `step` of the write's plan, a read with -1); a
    // refusal ends the run with `refusal`'s message.
    bool Send(int step, std::uint8_t command, const protocol::Bytes& payload, Action action,
              const std::function<QString(const QString& reason)>& refusal);
    bool Read(std::uint8_t command, const protocol::Bytes& payload, Action action);
    // A write of one command, named by the window's caption of its button should the link cut
    // it short.
    bool Write(const QString& caption, std::uint8_t command, const protocol::Bytes& payload,
               QString notice);
    // A range erase cut short says which keys it erased.
    QString CutShortMessage(const config::WriteCut& cut, int dropped) const override;
    // The run ends with the reply to its last command on the link.
    void Answered();
    bool SendRangeStep(const std::shared_ptr<KeyRange>& range);
    void EraseMultyKey(const std::shared_ptr<KeyRange>& range);

    KeyOperationsListener& listener_;
    bool writing_ = false;
    std::shared_ptr<KeyRange> range_;
};

} // namespace zrt::keys
