// The operations of the keys window on the controller's key table, without widgets: each places
// its command and reacts in its completion action (ReadKeyCount, ReadkeyStat, EraseKey, ...),
// which tells the listener what came back or which notice is due. The range erase sends one 68
// at a time, the next after the previous reply, and carries on whether or not a window is shown.
// The decoder rows are the owner's to register (RegisterKeyDecoderRows).
#pragma once

#include "KeyCommands.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace zrt::link {
class CommLink;
}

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
    // The link did not take a command (no connection, a full slot table): the operation did not
    // go out, or a range erase stopped. The message says which and why. It may come from inside
    // a completion action, so it is shown after the reply's hand-off.
    virtual void CommandRefused(const QString& problem) = 0;
};

// The state of a range erase: the first and last key numbers and the one whose erase is out.
struct KeyRange {
    int first = 0;
    int last = 0;
    int next = 0;
};

class KeyOperations {
public:
    KeyOperations(link::CommLink& link, KeyOperationsListener& listener);

    // Each returns false when the command could not be placed (no connection, full table), after
    // telling the listener why.
    bool ReadKeyCounts();
    bool ReadKeyStatus(int keyNumber);
    bool EraseKey(int keyNumber);
    // The keys first to last, in ascending order, each once. A range ending before its start is
    // not begun (false).
    bool EraseRange(int first, int last);
    bool ReplaceKey(int keyNumber);
    // `choice` is an index of KeyStatusChoices.
    bool ChangeStatus(int keyNumber, int choice);
    bool AddKey();
    bool WriteKeyAt(int keyNumber);
    bool EraseAll();
    bool CheckKey();
    bool AddMaster();

    // The range erase begun last (RangeFirst, RangeLast, RangeNext).
    KeyRange Range() const { return range_ ? *range_ : KeyRange{}; }

private:
    bool Place(std::uint8_t command, const protocol::Bytes& payload,
               std::function<void(const std::string&)> action);
    bool Submit(std::uint8_t command, const protocol::Bytes& payload,
                std::function<void(const std::string&)> action);
    bool SubmitWithNotice(std::uint8_t command, const protocol::Bytes& payload, QString notice);
    bool SendRangeStep(std::shared_ptr<KeyRange> range);
    void EraseMultyKey(const std::shared_ptr<KeyRange>& range);

    link::CommLink& link_;
    KeyOperationsListener& listener_;
    std::shared_ptr<KeyRange> range_;
};

} // namespace zrt::keys
