/*
 * Reads events from the controller as a chain: the handler of each reply stores what it decoded,
 * then either places the next command or ends the run. A start method checks the link, resets the
 * state of the run in BeginRead and places the first command; the completion actions then carry
 * the read on until End emits Ended. Replies to 32 and 33 matter only to the run that asked, while
 * those to 31 are handled even when late, with currentRun false. mode_ tells which kind of read
 * the table belongs to, and so whether late rows join it or wait in carried_.
 */
#include "events/core/EventReadChain.h"

#include "link/core/CommLink.h"
#include "link/core/SubmitRefusal.h"

#include <QRegularExpression>
#include <limits>

namespace zrt::events {

namespace {

constexpr int SecondRecord = RecordBytes;

} // namespace

QString BadCountMessage(const QString& countText) {
    return QStringLiteral("Броят на последните събития трябва да е цяло число, по-голямо или "
                          "равно на 0 (например 10), а е въведено „") +
           countText + QStringLiteral("“. Нищо не е изпратено.");
}

std::optional<int> ParseEventCount(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^\\s*([0-9]+)\\s*$"));
    const QRegularExpressionMatch match = digits.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = match.captured(1).toInt(&ok);
    // After the pattern, overflow is the one way toInt can fail: 99999999999 becomes the largest
    // int, while -5 and an empty text have already been refused.
    return ok ? value : std::numeric_limits<int>::max();
}

EventReadChain::EventReadChain(link::CommLink& link, EventTableModel& table,
                               config::LinkGuard linkEstablished, QObject* parent)
    : WindowChain(link, std::move(linkEstablished), parent), table_(table) {
    // The replies are checked here, record by record, so that a short one ends the read with a
    // history line of ours.
    RegisterRow(CommandReadNewEvents, 0);
    RegisterRow(CommandReadRecord, 0);
    RegisterRow(CommandReadPointer, 0);
}

StartResult EventReadChain::ReadNewEvents() {
    if (!LinkReady())
        return StartResult::NoLink;
    // The argument is worked out before BeginRead changes mode_: a second read of new events in a
    // row continues the table, one after another kind of read empties it.
    BeginRead(ReadMode::NewEvents, mode_ != ReadMode::NewEvents);
    SubmitNewEventsRead();
    return StartResult::Started;
}

StartResult EventReadChain::ReadWholeMemory() {
    if (!LinkReady())
        return StartResult::NoLink;
    BeginRead(ReadMode::WholeMemory, true);
    readedAddress_ = 0;
    SubmitRecordRead(&EventReadChain::ReadAllAction1);
    return StartResult::Started;
}

StartResult EventReadChain::ReadLastEvents(const QString& countText) {
    if (!LinkReady())
        return StartResult::NoLink;
    // Parsed before BeginRead, so that a bad count leaves the table and a read under way as they
    // were.
    const std::optional<int> count = ParseEventCount(countText);
    if (!count) {
        Problem(BadCountMessage(countText));
        return StartResult::BadCount;
    }
    BeginRead(ReadMode::LastEvents, true);
    count_ = *count;
    readedAddress_ = 0;
    curPoint_ = 0;
    startAddress_ = 0;
    if (!Submit(CommandReadPointer, {0x00},
                [this](const std::string& replyHex) { ReadLastAction1(replyHex); }))
        Refuse();
    return StartResult::Started;
}

// Rows in carried_ are not dropped: they still wait for the next read of new events.
void EventReadChain::Clear() {
    mode_ = ReadMode::None;
    table_.Clear();
}

void EventReadChain::ShowKeptNewEvents(std::vector<EventRow> rows) {
    if (mode_ != ReadMode::NewEvents)
        table_.Clear();
    mode_ = ReadMode::NewEvents;
    for (EventRow& row : rows)
        table_.Append(std::move(row));
}

bool EventReadChain::Waiting() {
    return Link().IsConnected() && HasCommandsOnLink();
}

void EventReadChain::BeginRead(ReadMode mode, bool emptyTable) {
    // A chain that only reads is never held back by a write of its own.
    BeginRun(RunKind::Read);
    reading_ = true;
    recordsRead_ = 0;
    pointerKnown_ = false;
    refusal_.clear();
    keepFailed_ = false;
    // Emptying comes before the carried rows go in, or they would be wiped at once. They pass
    // through AddRow, so two waiting rows make RecordsRead() 2 before the first reply.
    if (emptyTable)
        table_.Clear();
    mode_ = mode;
    if (mode_ != ReadMode::NewEvents)
        return;
    for (EventRow& row : carried_)
        AddRow(std::move(row));
    carried_.clear();
}

void EventReadChain::SubmitNewEventsRead() {
    if (!SubmitDelivered(CommandReadNewEvents, {0x00},
                         [this](const std::string& replyHex, bool currentRun) {
                             ReadNewAction1(replyHex, currentRun);
                         }))
        Refuse();
}

void EventReadChain::SubmitRecordRead(RecordAction action) {
    // The address goes high byte first: 10001 is 2711 hex and is sent as 27, 11, 00.
    const auto address = static_cast<std::uint16_t>(readedAddress_);
    if (!Submit(CommandReadRecord,
                {static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF),
                 0x00},
                [this, action](const std::string& replyHex) { (this->*action)(replyHex); }))
        Refuse();
}

void EventReadChain::Refuse() {
    // Set before End, so that a slot on Ended already finds the reason.
    refusal_ = link::SubmitRefusalText(Link());
    End();
}

void EventReadChain::End() {
    EndRun();
    emit Ended();
}

std::optional<EventRow> EventReadChain::DecodeEventRecord(const std::string& replyHex, int first,
                                                          ReadCommand command, RecordPlace place) {
    link::CommHistory& history = Link().History();
    const std::optional<EventRecord> record = ParseEventRecord(replyHex, first);
    if (!record) {
        history.Append(NotDecodedLine());
        return std::nullopt;
    }
    history.Append(LogDataLine(command, record->stamp));
    EventRow row = MakeEventRow(*record, withClock_ && withClock_(), place, names_);
    history.Append(EventLine(*record, row));
    // Only the records of 31 replies are gathered for the keeper. The signal goes out for both
    // commands, before the caller puts the row into the table.
    if (const std::optional<RecordHead> head = ParseRecordHead(replyHex, first)) {
        if (command == ReadCommand::NewEvents)
            delivered_.push_back({head->Address(), *record, row});
        emit RecordDecoded(head->Address(), *record, row);
    }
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

void EventReadChain::ReadNewAction1(const std::string& replyHex, bool currentRun) {
    // The controller counts the records of every 31 reply as delivered, so none may be dropped.
    // A reply of an earlier read (or of a window closed since) adds its records but goes no
    // further; when a read of another kind has taken the table since, they wait for the next read
    // of new events.
    const bool carry = !currentRun && mode_ != ReadMode::NewEvents;
    delivered_.clear();
    // Every way out hands over what was decoded so far, also for a late reply or after a stop.
    // Only the current run may end the read: a late reply must not end the one that replaced it.
    const auto end = [this, currentRun] {
        KeepDelivered();
        if (currentRun)
            End();
    };
    link::CommHistory& history = Link().History();
    history.Append(LogDataQueryLine());
    const std::optional<RecordHead> first = ParseRecordHead(replyHex, 0);
    if (!first) {
        history.Append(ShortReplyLine(replyHex));
        return end();
    }
    if (first->IsNone())
        return end();
    bool found = false;
    if (first->HoldsEvent()) {
        // Set even if the record then proves malformed: that costs its row but does not stop the
        // read.
        found = true;
        KeepNewEvent(replyHex, 0, RecordPlace::FirstOfNewEvents, carry);
    }
    const std::optional<RecordHead> second = ParseRecordHead(replyHex, SecondRecord);
    if (!second) {
        history.Append(ShortReplyLine(replyHex));
        return end();
    }
    if (!second->IsNone() && second->HoldsEvent()) {
        found = true;
        KeepNewEvent(replyHex, SecondRecord, RecordPlace::Other, carry);
    }
    // KeepDelivered stands last, so it runs here only when another 31 would follow; otherwise
    // end() calls it. If it fails here, end() calls it again with delivered_ already empty, so the
    // keeper is not asked twice. One event beside an empty second place still leads to another 31;
    // the read finishes at a reply without events.
    if (found && reading_ && currentRun && KeepDelivered())
        return SubmitNewEventsRead();
    end();
}

bool EventReadChain::KeepDelivered() {
    std::vector<DeliveredRecord> records;
    records.swap(delivered_);
    if (!keeper_ || records.empty() || keeper_(records))
        return true;
    keepFailed_ = true;
    reading_ = false;
    return false;
}

std::optional<RecordHead> EventReadChain::TakeRecordReply(const std::string& replyHex) {
    // Ends the run itself on a stop, as on a short reply, so a caller that gets nothing just
    // returns.
    if (!reading_) {
        End();
        return std::nullopt;
    }
    link::CommHistory& history = Link().History();
    history.Append(LogDataQueryLine());
    const std::optional<RecordHead> head = ParseRecordHead(replyHex, 0);
    if (!head) {
        history.Append(ShortReplyLine(replyHex));
        End();
    }
    return head;
}

void EventReadChain::ReadAllAction1(const std::string& replyHex) {
    const std::optional<RecordHead> head = TakeRecordReply(replyHex);
    if (!head)
        return;
    if (head->Address() != readedAddress_)
        return End();
    // A place without an event is passed over here, whereas the last-N read ends at one.
    if (head->HoldsEvent())
        AddDecodedRecord(replyHex);
    // Tested after the record is stored, so 10001 itself is included and 10002 is not requested.
    if (readedAddress_ >= LastRecordAddress)
        return End();
    ++readedAddress_;
    SubmitRecordRead(&EventReadChain::ReadAllAction1);
}

void EventReadChain::ReadLastAction1(const std::string& replyHex) {
    if (!reading_)
        return End();
    const std::optional<std::uint8_t> high = ReplyDataByte(replyHex, 0);
    const std::optional<std::uint8_t> low = ReplyDataByte(replyHex, 1);
    if (!high || !low) {
        Link().History().Append(ShortReplyLine(replyHex));
        return End();
    }
    curPoint_ = *high * 256 + *low;
    pointerKnown_ = true;
    // Pointer bytes 01 2C give 300: a count of 10 then starts at 290, and 500 starts at 0 instead
    // of below it.
    startAddress_ = count_ > curPoint_ ? 0 : curPoint_ - count_;
    readedAddress_ = startAddress_;
    SubmitRecordRead(&EventReadChain::ReadLastAction2);
}

void EventReadChain::ReadLastAction2(const std::string& replyHex) {
    const std::optional<RecordHead> head = TakeRecordReply(replyHex);
    if (!head)
        return;
    if (head->Address() != readedAddress_ || !head->HoldsEvent())
        return End();
    AddDecodedRecord(replyHex);
    Link().History().Append(ReadedAddressLine(readedAddress_, curPoint_));
    // Tested after the record is added, so the one at the pointer is taken too; a count of 0 reads
    // just that address.
    if (readedAddress_ >= curPoint_)
        return End();
    ++readedAddress_;
    SubmitRecordRead(&EventReadChain::ReadLastAction2);
}

} // namespace zrt::events
