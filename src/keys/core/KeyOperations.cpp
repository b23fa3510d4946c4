/*
 * Turns requests about the controller's keys into link commands and hands the decoded replies, or
 * notices fixed beforehand, to the listener. A request passes MayStart, joins or begins a run, and
 * is placed by Send; the reply later runs the stored action, after which Answered closes the run
 * if nothing is left on the link. Join must come before PlanWriteStep, since it may begin a new
 * run with a new plan, and an action must finish its work before it calls Answered. The range
 * erase keeps its progress in a shared KeyRange, which the reply actions, Join and CutShortMessage
 * use.
 */
#include "keys/core/KeyOperations.h"

#include "link/core/CommLink.h"
#include "link/core/SubmitRefusal.h"

#include <QTimer>

namespace zrt::keys {

KeyOperations::KeyOperations(link::CommLink& link, config::LinkGuard linkEstablished,
                             KeyOperationsListener& listener, QObject* parent)
    : WindowChain(link, std::move(linkEstablished), parent), listener_(listener) {
    constexpr int FourBytes = 4;
    for (const std::uint8_t read :
         {command::ReadKeyCounts, command::ReadKeyPosition, command::IdentifyPresentedKey})
        RegisterRow(read, FourBytes);
    // The actions of these commands ignore the reply text and act on its arrival alone.
    for (const std::uint8_t acknowledged :
         {command::EraseKey, command::EnrolAtPosition, command::SetKeyStatus, command::EnrolNewKey,
          command::EraseAllKeys, command::EnrolMasterKey})
        RegisterRow(acknowledged, 0);
}

// The link is checked before the question, so the user is not asked about something that could not
// be sent. An empty question counts as agreed and opens no dialog.
bool KeyOperations::MayStart(const QString& question) {
    if (!LinkReady()) {
        listener_.FocusWindow();
        return false;
    }
    return question.isEmpty() || Confirm(question);
}

bool KeyOperations::Join(RunKind kind) {
    // writing_ keeps its value after a run has ended, so it says nothing by itself; the run must
    // also be going and have a command out. A read may join a write's run in this way too.
    if (writing_ && IsRunning() && HasCommandsOnLink())
        return true;
    if (!BeginRun(kind))
        return false;
    // The write plan starts anew: an earlier range is no step of it.
    if (range_)
        range_->step = -1;
    // Set only once the run has begun: when BeginRun fails, the flag still describes the earlier
    // run.
    writing_ = kind == RunKind::Write;
    return true;
}

bool KeyOperations::Send(int step, std::uint8_t command, const protocol::Bytes& payload,
                         Action action, const std::function<QString(const QString&)>& refusal) {
    // A negative step is outside the write plan and takes the plain Submit, even when the command
    // has joined a write's run.
    const bool placed =
        step < 0 ? Submit(command, payload, std::move(action))
                 : SubmitWriteStepTellingRefusal(step, command, payload, std::move(action));
    if (placed)
        return true;
    // The text is built at once and captured by value, so the delayed message does not depend on
    // what the link does meanwhile.
    const QString problem = refusal(link::SubmitRefusalText(Link()));
    // A refusal fails the run only when no other command of it is out. With `this` as the timer's
    // context, the message is dropped if the object is destroyed first.
    if (IsAttached() && HasCommandsOnLink()) {
        // The other commands of the run go on to their replies; the message still waits for the
        // caller, or the reply's hand-off, to return.
        QTimer::singleShot(0, this, [this, problem] { Problem(problem); });
        return false;
    }
    FailRun(problem);
    return false;
}

bool KeyOperations::Read(std::uint8_t command, const protocol::Bytes& payload, Action action) {
    return Join(RunKind::Read) &&
           Send(
               -1, command, payload,
               [this, action = std::move(action)](const std::string& replyHex) {
                   // The action goes first because Answered may end the run. Answered follows even
                   // when the action could not decode the reply, so a bad reply does not keep the
                   // run open.
                   action(replyHex);
                   Answered();
               },
               CommandRefusedMessage);
}

// The notice is fixed when the command is placed, so that it names the key the command was for
// even when the user has moved on to another key before the reply.
bool KeyOperations::Write(const QString& caption, std::uint8_t command,
                          const protocol::Bytes& payload, QString notice) {
    // The && matters: the step is planned only after Join has succeeded, and so belongs to the
    // plan of the run that the command goes into.
    return Join(RunKind::Write) && Send(
                                       PlanWriteStep(caption), command, payload,
                                       [this, notice = std::move(notice)](const std::string&) {
                                           listener_.NoticeDue(notice);
                                           Answered();
                                       },
                                       CommandRefusedMessage);
}

// With two writes in one run, the reply to the first finds the second still on the link and leaves
// the run open; the reply to the second ends it.
void KeyOperations::Answered() {
    if (!HasCommandsOnLink())
        EndRun();
}

bool KeyOperations::ReadKeyCounts() {
    // ReadKeyCount
    return MayStart() && Read(command::ReadKeyCounts, {0x00}, [this](const std::string& replyHex) {
               // A reply that cannot be decoded is dropped without telling the listener.
               if (const auto counts = DecodeKeyCounts(replyHex))
                   listener_.KeyCountRead(*counts);
           });
}

bool KeyOperations::ReadKeyStatus(int keyNumber) {
    // ReadkeyStat
    return MayStart() && Read(command::ReadKeyPosition, KeyPayload(keyNumber),
                              [this](const std::string& replyHex) {
                                  if (const auto position = DecodeKeyPosition(replyHex))
                                      listener_.KeyStatusRead(position->type, position->status);
                              });
}

bool KeyOperations::EraseKey(int keyNumber) {
    return MayStart(EraseQuestion(keyNumber)) &&
           Write(EraseCaption(keyNumber), command::EraseKey, KeyPayload(keyNumber),
                 ErasedNotice(keyNumber));
}

bool KeyOperations::EraseRange(int first, int last) {
    if (!MayStart())
        return false;
    // Checked before the question, so a backwards range is never offered for confirmation. Equal
    // numbers pass and erase one key.
    if (last < first) {
        Problem(RangeBackwardsMessage(first, last));
        return false;
    }
    // Join stands after the question, so that a "no" begins no run and leaves the previous range_
    // in place.
    if (!Confirm(EraseRangeQuestion(first, last)) || !Join(RunKind::Write))
        return false;
    // The whole range is one step of the plan, however many erase commands it sends.
    range_ =
        std::make_shared<KeyRange>(KeyRange{first, last, first, PlanWriteStep(RangeCaption())});
    return SendRangeStep(range_);
}

// Each range keeps its own state, so that another operation started meanwhile leaves it alone.
bool KeyOperations::SendRangeStep(const std::shared_ptr<KeyRange>& range) {
    // A copy, so the refusal message names the key whose command was being placed.
    const KeyRange at = *range;
    return Send(
        at.step, command::EraseKey, KeyPayload(at.next),
        [this, range](const std::string&) {
            // The next erase must be placed before Answered looks at the link. The other way
            // round, Answered could find nothing out and end the run between two keys.
            EraseMultyKey(range);
            Answered();
        },
        [at](const QString& reason) {
            return RangeStoppedMessage(at.first, at.last, at.next, reason);
        });
}

// For keys 3 to 5, the replies for 3 and 4 move `next` to 4 and 5 and send those erases; the reply
// for 5 finds next == last and gives the notice. `next` moves before the sending, so it names the
// key whose erase is out.
void KeyOperations::EraseMultyKey(const std::shared_ptr<KeyRange>& range) {
    if (range->next >= range->last) {
        listener_.NoticeDue(RangeErasedNotice(range->first, range->last));
        return;
    }
    ++range->next;
    SendRangeStep(range);
}

bool KeyOperations::ReplaceKey(int keyNumber) {
    // ChangeKey
    return MayStart(ReplaceQuestion(keyNumber)) &&
           Write(ReplaceCaption(keyNumber), command::EnrolAtPosition, KeyPayload(keyNumber),
                 TouchNewKeyNotice());
}

bool KeyOperations::ChangeStatus(int keyNumber, int choice) {
    // The range check must stay first: the question and the table lookup below both use `choice`
    // as an index.
    if (choice < 0 || choice >= static_cast<int>(KeyStatusChoices.size()) ||
        !MayStart(StatusQuestion(choice, keyNumber)))
        return false;
    const std::uint8_t status = KeyStatusChoices[static_cast<std::size_t>(choice)].statusByte;
    return Write(StatusCaption(choice, keyNumber), command::SetKeyStatus,
                 KeyPayload(keyNumber, status), StatusNotice(choice, keyNumber));
}

bool KeyOperations::AddKey() {
    return MayStart(AddQuestion()) &&
           Write(AddKeyCaption(), command::EnrolNewKey, {0x00}, TouchNewKeyNotice());
}

// Places the same command and payload as ReplaceKey; only the question and the caption differ.
bool KeyOperations::WriteKeyAt(int keyNumber) {
    // SaveKeyPos
    return MayStart(WriteQuestion(keyNumber)) &&
           Write(WriteCaption(keyNumber), command::EnrolAtPosition, KeyPayload(keyNumber),
                 TouchNewKeyNotice());
}

bool KeyOperations::EraseAll() {
    return MayStart(EraseAllQuestion()) &&
           Write(EraseAllCaption(), command::EraseAllKeys, {0x00}, AllErasedNotice());
}

// Asks a question like the writes do, but runs as a read, so it has no caption in the write plan.
bool KeyOperations::CheckKey() {
    return MayStart(CheckQuestion()) &&
           Read(command::IdentifyPresentedKey, {0x00}, [this](const std::string& replyHex) {
               if (const auto position = DecodeKeyPosition(replyHex))
                   listener_.PresentedKeyRead(*position);
           });
}

bool KeyOperations::AddMaster() {
    return MayStart(MasterQuestion()) &&
           Write(MasterCaption(), command::EnrolMasterKey, {0x00}, TouchMasterKeyNotice());
}

QString KeyOperations::CutShortMessage(const config::WriteCut& cut, int dropped) const {
    // Join sets the step to -1 when a new run begins, so a range from an earlier run does not
    // claim a step dropped from this one.
    if (range_ && dropped == range_->step)
        return RangeCutMessage(range_->first, range_->last, range_->next);
    return WindowChain::CutShortMessage(cut, dropped);
}

} // namespace zrt::keys
