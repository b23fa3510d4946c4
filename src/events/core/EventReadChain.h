// The three reads of the event memory, without widgets: new events (31, two records a reply, until
// the controller has none), the whole memory (32 for addresses 0 to 10001) and the last N events
// (33 for the pointer, then 32 from pointer − N up to the pointer). One command at a time: each
// completion action decodes its reply into the table and places the next command. The event
// memory window drives it and shows it; a command-line tool can run the same reads headless.
#pragma once

#include "config/core/WindowChain.h"
#include "events/core/EventRow.h"
#include "events/core/EventTableModel.h"
#include "protocol/CommandCodes.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zrt::events {

enum class ReadMode { None = -1, NewEvents = 1, WholeMemory = 2, LastEvents = 3, Loaded = 4 };

enum class StartResult { Started, NoLink, BadCount };

inline constexpr std::uint8_t CommandReadNewEvents = protocol::command::ReadNewEvents;
inline constexpr std::uint8_t CommandReadRecord = protocol::command::ReadEventRecord;
inline constexpr std::uint8_t CommandReadPointer = protocol::command::ReadEventPointer;
// The highest address a whole-memory read asks for: records 0 to 10001.
inline constexpr int LastRecordAddress = 10001;

// The problem message of a count that is not one.
QString BadCountMessage(const QString& countText);

// N of "the last N events": a whole number ≥ 0, blanks around it allowed; nothing otherwise.
// A number too large for the memory reads from address 0 like any N above the pointer.
std::optional<int> ParseEventCount(const QString& text);

// A record of a 31 reply, as decoded.
struct DeliveredRecord {
    int address = 0;
    EventRecord record;
    EventRow row;
};
// Puts the records of one 31 reply where they last (the event journal) before the next 31 is
// placed; false when it could not: the read then places no further 31.
using DeliveredKeeper = std::function<bool(const std::vector<DeliveredRecord>&)>;

// Every read is a run of the chain: starting another read, or closing the window, ends the one
// before, whose replies still on their way are ignored; only the records of a 31 reply are kept.
class EventReadChain final : public config::WindowChain {
    Q_OBJECT
public:
    // Registers the decoder rows of 31, 32 and 33 on the link's decoder. While `linkEstablished`
    // says no, every read is refused with the connection guard's message.
    EventReadChain(link::CommLink& link, EventTableModel& table, config::LinkGuard linkEstablished,
                   QObject* parent = nullptr);

    // The Timer switch of the active settings: the controller has a clock.
    void SetClockSwitch(std::function<bool()> withClock) { withClock_ = std::move(withClock); }
    void SetNameLookup(NameLookup names) { names_ = std::move(names); }
    void SetDeliveredKeeper(DeliveredKeeper keeper) { keeper_ = std::move(keeper); }

    // A refused start has told the user why, over the window.
    StartResult ReadNewEvents();
    StartResult ReadWholeMemory();
    StartResult ReadLastEvents(const QString& countText);

    // "Стоп": no further command. A 31 already placed is still decoded; a 32 or 33 is ignored.
    void Stop() { reading_ = false; }
    // "Изчистване".
    void Clear();
    // New events that an earlier run took in and no file or archive holds yet: they join the
    // table as the rows of a read of new events, which the next such read continues.
    void ShowKeptNewEvents(std::vector<EventRow> rows);
    // A file was loaded (or its load begun): reopening the window empties the table.
    void MarkLoaded() { mode_ = ReadMode::Loaded; }

    ReadMode Mode() const { return mode_; }
    // A read is under way and has not been stopped.
    bool Reading() const { return reading_ && IsRunning(); }
    int ReadedAddress() const { return readedAddress_; }
    int CurPoint() const { return curPoint_; }
    // The last-N read has its pointer.
    bool PointerKnown() const { return pointerKnown_; }
    // Rows the running (or last) read has added.
    int RecordsRead() const { return recordsRead_; }
    // The address where the last-N read starts.
    int StartAddress() const { return startAddress_; }
    // True while a command of the running read waits on the link. A failed exchange never runs
    // its completion action, so this is how the end of such a read shows.
    bool Waiting();
    // The link refused the last command of the read (no connection, a full slot table): the read
    // stopped there. Why, in words for the user; empty when nothing was refused.
    bool Refused() const { return !refusal_.isEmpty(); }
    const QString& Refusal() const { return refusal_; }
    // The keeper could not keep the records of a 31 reply: the read of new events stopped there.
    bool KeepFailed() const { return keepFailed_; }
    // New events whose 31 reply came after another read had taken the table: the controller
    // counts them as delivered, so the next read of new events shows them first.
    int NewEventsWaiting() const { return static_cast<int>(carried_.size()); }

signals:
    // The read placed no further command after a reply (its end, "Стоп", or a refusal).
    void Ended();
    // A record was decoded as `row` (its "Ном." not yet given); it joins the table now, or with
    // the next read of new events when it came to a read that another one replaced:
    // for a reader that needs the record's own fields (its address, code, key number).
    void RecordDecoded(int address, const zrt::events::EventRecord& record,
                       const zrt::events::EventRow& row);

private:
    using RecordAction = void (EventReadChain::*)(const std::string& replyHex);

    void BeginRead(ReadMode mode, bool emptyTable);
    void SubmitNewEventsRead();
    void SubmitRecordRead(RecordAction action);
    // A command the link refused ends the read; the refusal says why.
    void Refuse();
    void End();
    // Decodes the record at reply data byte `first` into a row; a malformed record only writes
    // its history line and gives nothing.
    std::optional<EventRow> DecodeEventRecord(const std::string& replyHex, int first,
                                              ReadCommand command, RecordPlace place);
    void AddRow(EventRow row);
    // The record of a 32 reply, into the table.
    void AddDecodedRecord(const std::string& replyHex);
    // A record of a 31 reply: into the table, or kept for the next read of new events.
    void KeepNewEvent(const std::string& replyHex, int first, RecordPlace place, bool carry);

    // The start of every reply to 32: nothing when the read was stopped, or the reply is too
    // short for the record's address and marker (the read ends then, with a history line);
    // otherwise the record's address and marker.
    std::optional<RecordHead> TakeRecordReply(const std::string& replyHex);

    void ReadNewAction1(const std::string& replyHex, bool currentRun);
    // The keeper has the records of the reply; false when it failed.
    bool KeepDelivered();
    void ReadAllAction1(const std::string& replyHex);
    void ReadLastAction1(const std::string& replyHex);
    void ReadLastAction2(const std::string& replyHex);

    EventTableModel& table_;
    std::function<bool()> withClock_;
    NameLookup names_;
    DeliveredKeeper keeper_;

    ReadMode mode_ = ReadMode::None;
    bool reading_ = false;
    int readedAddress_ = 0;
    int curPoint_ = 0;
    bool pointerKnown_ = false;
    int count_ = 0;
    int startAddress_ = 0;
    int recordsRead_ = 0;
    QString refusal_;
    bool keepFailed_ = false;
    std::vector<EventRow> carried_;
    // The records of the 31 reply being decoded.
    std::vector<DeliveredRecord> delivered_;
};

} // namespace zrt::events
