/*
 * Reads events from a controller as a chain of single commands: each reply handler decodes its
 * reply, adds rows to the table, then sends the next command or ends the chain. The start methods
 * place only the first command; the rest runs as replies come in, steered by readedAddress_,
 * curPoint_ and reading_. BeginRead resets this shared state and raises generation_, whose value
 * travels with each command, so a handler can tell a reply of the current read from a late one. A
 * current chain that stops after a reply, or is refused by the link, emits Ended.
 */
#include "EventReadChain.h"

#include "CommLink.h"
#include "SubmitRefusal.h"

#include <QPointer>
#include <QRegularExpression>
#include <limits>

namespace zrt::events {

namespace {

// The second record of a 31 reply begins right after the first, so its offset is the length of one
// record.
constexpr int SecondRecord = RecordBytes;

} // namespace

QString NoLinkMessage() {
    return QStringLiteral("Нямате изградена връзка към Устройството!");
}

QString BadCountMessage(const QString& countText) {
    return QStringLiteral("Броят на последните събития трябва да е цяло число, по-голямо или "
                          "равно на 0 (например 10), а е въведено \"") +
           countText + QStringLiteral("\". Нищо не е изпратено.");
}

// Digits that overflow an int give the largest int, which ReadLastAction1 then finds above the
// pointer. " 10 " gives 10, while "-1", "2.5" and an empty text do not match and give nothing.
std::optional<int> ParseEventCount(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^\\s*([0-9]+)\\s*$"));
    const QRegularExpressionMatch match = digits.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = match.captured(1).toInt(&ok);
    return ok ? value : std::numeric_limits<int>::max();
}

EventReadChain::EventReadChain(link::CommLink& link, EventTableModel& table, QObject* parent)
    : QObject(parent), link_(link), table_(table) {
    // The replies are checked here, record by record, so that a short one ends the chain with a
    // history line of ours.
    link_.Decoder().RegisterRow(CommandReadNewEvents, link::DecoderRow{0, {}});
    link_.Decoder().RegisterRow(CommandReadRecord, link::DecoderRow{0, {}});
    link_.Decoder().RegisterRow(CommandReadPointer, link::DecoderRow{0, {}});
}

StartResult EventReadChain::ReadNewEvents() {
    if (!linkEstablished_ || !linkEstablished_())
        return StartResult::NoLink;
    // Repeating this read keeps the rows already shown and adds to them; coming from another mode
    // empties the table first.
    BeginRead(ReadMode::NewEvents, mode_ != ReadMode::NewEvents);
    Submit(CommandReadNewEvents, {0x00}, &EventReadChain::ReadNewAction1);
    return StartResult::Started;
}

StartResult EventReadChain::ReadWholeMemory() {
    if (!linkEstablished_ || !linkEstablished_())
        return StartResult::NoLink;
    BeginRead(ReadMode::WholeMemory, true);
    readedAddress_ = 0;
    SubmitRecordRead(&EventReadChain::ReadAllAction1);
    return StartResult::Started;
}

StartResult EventReadChain::ReadLastEvents(const QString& countText) {
    if (!linkEstablished_ || !linkEstablished_())
        return StartResult::NoLink;
    // The text is checked before BeginRead, so a bad count leaves the table and a running read as
    // they were.
    const std::optional<int> count = ParseEventCount(countText);
    if (!count)
        return StartResult::BadCount;
    BeginRead(ReadMode::LastEvents, true);
    count_ = *count;
    readedAddress_ = 0;
    curPoint_ = 0;
    startAddress_ = 0;
    Submit(CommandReadPointer, {0x00}, &EventReadChain::ReadLastAction1);
    return StartResult::Started;
}

// Leaves reading_ and generation_ alone, so a chain in progress goes on and adds its later rows to
// the emptied table.
void EventReadChain::Clear() {
    mode_ = ReadMode::None;
    table_.Clear();
}

bool EventReadChain::Waiting() const {
    if (slot_ < 0 || !link_.IsConnected())
        return false;
    // The slot may hold another command by now, so its number is not enough: its frame must also
    // equal the one Submit kept.
    const link::CommandSlot& slot = link_.Slots().Slot(slot_);
    return slot.status != link::SlotStatus::Free && slot.frame == frame_;
}

void EventReadChain::BeginRead(ReadMode mode, bool emptyTable) {
    reading_ = true;
    ++generation_;
    recordsRead_ = 0;
    pointerKnown_ = false;
    refusal_.clear();
    if (emptyTable)
        table_.Clear();
    mode_ = mode;
    if (mode_ != ReadMode::NewEvents)
        return;
    // The carried rows go in after the table was emptied and recordsRead_ was set to 0, so they
    // stay in the table and count as rows of this read.
    for (EventRow& row : carried_)
        AddRow(std::move(row));
    carried_.clear();
}

bool EventReadChain::Submit(std::uint8_t command, std::vector<std::uint8_t> payload,
                            Action action) {
    // The callback may run after this object is destroyed; the guarded pointer is null then and
    // the reply is dropped.
    const QPointer<EventReadChain> self(this);
    const int generation = generation_;
    frame_ = protocol::BuildFrame(command, link_.AddressBytes(), payload);
    slot_ = link_.SubmitCommand(link_.AddressBytes(), payload, command,
                                [self, action, generation](const std::string& replyHex) {
                                    if (self)
                                        (self->*action)(replyHex, generation);
                                });
    // No reply comes for a refused command, so the chain has to end here. The negative slot_
    // already makes Waiting false.
    if (slot_ < 0) {
        refusal_ = link::SubmitRefusalText(link_);
        emit Ended();
        return false;
    }
    return true;
}

// Asks for the record at readedAddress_, which must be set before the call. The address goes out
// high byte first: 10001 is 0x2711 and is sent as 0x27, 0x11.
bool EventReadChain::SubmitRecordRead(Action action) {
    const auto address = static_cast<std::uint16_t>(readedAddress_);
    return Submit(
        CommandReadRecord,
        {static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF), 0x00},
        action);
}

void EventReadChain::End() {
    slot_ = -1;
    emit Ended();
}

void EventReadChain::EndUnless(bool stale) {
    if (!stale)
        End();
}

// Announces the record before the caller puts its row into the table. When no clock switch was
// set, the controller is treated as having no clock.
std::optional<EventRow> EventReadChain::DecodeEventRecord(const std::string& replyHex, int first,
                                                          ReadCommand command, RecordPlace place) {
    link::CommHistory& history = link_.History();
    const std::optional<EventRecord> record = ParseEventRecord(replyHex, first);
    if (!record) {
        history.Append(NotDecodedLine());
        return std::nullopt;
    }
    history.Append(LogDataLine(command, record->stamp));
    EventRow row = MakeEventRow(*record, withClock_ && withClock_(), place, names_);
    history.Append(EventLine(*record, row));
    if (const std::optional<RecordHead> head = ParseRecordHead(replyHex, first))
        emit RecordDecoded(head->Address(), *record, row);
    return row;
}

void EventReadChain::AddRow(EventRow row) {
    table_.Append(std::move(row));
    ++recordsRead_;
}

void EventReadChain::AddDecodedRecord(const std::string& replyHex) {
    if (std::optional<EventRow> row =
            DecodeEventRecord(replyHex, 0, ReadCommand::Record, RecordPlace::Other))
        AddRow(std::move(*row));
}

void EventReadChain::KeepNewEvent(const std::string& replyHex, int first, RecordPlace place,
                                  bool carry) {
    std::optional<EventRow> row = DecodeEventRecord(replyHex, first, ReadCommand::NewEvents, place);
    if (!row)
        return;
    if (carry)
        carried_.push_back(std::move(*row));
    else
        AddRow(std::move(*row));
}

void EventReadChain::ReadNewAction1(const std::string& replyHex, int generation) {
    // The controller counts the records of every 31 reply as delivered, so none may be dropped.
    // A reply placed by an earlier read adds its records but lets that read go no further; when
    // a read of another kind has taken the table since, they wait for the next read of new events.
    const bool stale = Stale(generation);
    const bool carry = stale && mode_ != ReadMode::NewEvents;
    // On a stale reply slot_ belongs to the newer read and must stay, or Waiting would lose sight
    // of that read's command.
    if (!stale)
        slot_ = -1;
    link::CommHistory& history = link_.History();
    history.Append(LogDataQueryLine());
    const std::optional<RecordHead> first = ParseRecordHead(replyHex, 0);
    if (!first) {
        history.Append(ShortReplyLine(replyHex));
        return EndUnless(stale);
    }
    if (first->IsNone())
        return EndUnless(stale);
    bool found = false;
    // A first record that is neither "none" nor an event is passed over, and the second is still
    // looked at.
    if (first->HoldsEvent()) {
        found = true;
        KeepNewEvent(replyHex, 0, RecordPlace::FirstOfNewEvents, carry);
    }
    // By now the first record has been kept, so a reply cut off in its second record still
    // delivers the first.
    const std::optional<RecordHead> second = ParseRecordHead(replyHex, SecondRecord);
    if (!second) {
        history.Append(ShortReplyLine(replyHex));
        return EndUnless(stale);
    }
    if (!second->IsNone() && second->HoldsEvent()) {
        found = true;
        KeepNewEvent(replyHex, SecondRecord, RecordPlace::Other, carry);
    }
    // Another 31 follows only a reply that gave at least one event. After a stop the reply is
    // still used, but the chain ends here.
    if (found && reading_ && !stale) {
        Submit(CommandReadNewEvents, {0x00}, &EventReadChain::ReadNewAction1);
        return;
    }
    EndUnless(stale);
}

// Callers simply return when this gives nothing: End has already run, except for a stale reply,
// which must not disturb the newer read.
std::optional<RecordHead> EventReadChain::TakeRecordReply(const std::string& replyHex,
                                                          int generation) {
    if (Stale(generation))
        return std::nullopt;
    slot_ = -1;
    if (!reading_) {
        End();
        return std::nullopt;
    }
    link::CommHistory& history = link_.History();
    history.Append(LogDataQueryLine());
    const std::optional<RecordHead> head = ParseRecordHead(replyHex, 0);
    if (!head) {
        history.Append(ShortReplyLine(replyHex));
        End();
    }
    return head;
}

void EventReadChain::ReadAllAction1(const std::string& replyHex, int generation) {
    const std::optional<RecordHead> head = TakeRecordReply(replyHex, generation);
    if (!head)
        return;
    // A reply for an address other than the one asked for ends the read before its record reaches
    // the table.
    if (head->Address() != readedAddress_)
        return End();
    // A record without an event is skipped and the read goes on, whereas ReadLastAction2 stops at
    // the first such record.
    if (head->HoldsEvent())
        AddDecodedRecord(replyHex);
    if (readedAddress_ >= LastRecordAddress)
        return End();
    ++readedAddress_;
    SubmitRecordRead(&EventReadChain::ReadAllAction1);
}

void EventReadChain::ReadLastAction1(const std::string& replyHex, int generation) {
    if (Stale(generation))
        return;
    slot_ = -1;
    if (!reading_)
        return End();
    const std::optional<std::uint8_t> high = ReplyDataByte(replyHex, 0);
    const std::optional<std::uint8_t> low = ReplyDataByte(replyHex, 1);
    if (!high || !low) {
        link_.History().Append(ShortReplyLine(replyHex));
        return End();
    }
    curPoint_ = *high * 256 + *low;
    pointerKnown_ = true;
    // Bytes 0x01 and 0x2C give a pointer of 300: a count of 10 starts at 290, a count of 500 at 0.
    // Comparing before subtracting keeps the start from going below 0.
    startAddress_ = count_ > curPoint_ ? 0 : curPoint_ - count_;
    readedAddress_ = startAddress_;
    SubmitRecordRead(&EventReadChain::ReadLastAction2);
}

void EventReadChain::ReadLastAction2(const std::string& replyHex, int generation) {
    const std::optional<RecordHead> head = TakeRecordReply(replyHex, generation);
    if (!head)
        return;
    if (head->Address() != readedAddress_ || !head->HoldsEvent())
        return End();
    AddDecodedRecord(replyHex);
    link_.History().Append(ReadedAddressLine(readedAddress_, curPoint_));
    // The pointer's own address is still asked for, so a start of 290 and a pointer of 300 read up
    // to and including 300 unless a reply ends the chain sooner.
    if (readedAddress_ >= curPoint_)
        return End();
    ++readedAddress_;
    SubmitRecordRead(&EventReadChain::ReadLastAction2);
}

} // namespace zrt::events
