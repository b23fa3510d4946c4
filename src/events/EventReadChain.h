// The three reads of the event memory, without widgets: new events (31, two records a reply, until
// the controller has none), the whole memory (32 for addresses 0 to 10001) and the last N events
// (33 for the pointer, then 32 from pointer − N up to the pointer). One command at a time: each
// completion action decodes its reply into the table and places the next command. The event
// memory window drives it and shows it; a command-line tool can run the same reads headless.
#pragma once

#include "EventRow.h"
#include "EventTableModel.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zrt::link {
class CommLink;
}

namespace zrt::events {

enum class ReadMode { None = -1, NewEvents = 1, WholeMemory = 2, LastEvents = 3, Loaded = 4 };

enum class StartResult { Started, NoLink, BadCount };

inline constexpr std::uint8_t CommandReadNewEvents = 0x31;
inline constexpr std::uint8_t CommandReadRecord = 0x32;
inline constexpr std::uint8_t CommandReadPointer = 0x33;
// The highest address a whole-memory read asks for: records 0 to 10001.
inline constexpr int LastRecordAddress = 10001;

// The problem messages of a refused start.
QString NoLinkMessage();
QString BadCountMessage(const QString& countText);

// N of "the last N events": a whole number ≥ 0, blanks around it allowed; nothing otherwise.
// A number too large for the memory reads from address 0 like any N above the pointer.
std::optional<int> ParseEventCount(const QString& text);

class EventReadChain final : public QObject {
    Q_OBJECT
public:
    // Registers the decoder rows of 31, 32 and 33 on the link's decoder.
    EventReadChain(link::CommLink& link, EventTableModel& table, QObject* parent = nullptr);

    // The main window's LinkEstablished flag; without it every read is refused.
    void SetLinkGuard(std::function<bool()> linkEstablished) {
        linkEstablished_ = std::move(linkEstablished);
    }
    // The Timer switch of the active settings: the controller has a clock.
    void SetClockSwitch(std::function<bool()> withClock) { withClock_ = std::move(withClock); }
    void SetNameLookup(NameLookup names) { names_ = std::move(names); }

    StartResult ReadNewEvents();
    StartResult ReadWholeMemory();
    StartResult ReadLastEvents(const QString& countText);

    // "Стоп": no further command. A 31 already placed is still decoded; a 32 or 33 is ignored.
    void Stop() { reading_ = false; }
    // Showing the window lets chains go on; closing it stops them.
    void SetReading(bool reading) { reading_ = reading; }
    // "Изчистване".
    void Clear();
    // A file was loaded (or its load begun): reopening the window empties the table.
    void MarkLoaded() { mode_ = ReadMode::Loaded; }

    ReadMode Mode() const { return mode_; }
    bool Reading() const { return reading_; }
    int ReadedAddress() const { return readedAddress_; }
    int CurPoint() const { return curPoint_; }
    // The last-N read has its pointer.
    bool PointerKnown() const { return pointerKnown_; }
    // Rows the running (or last) read has added.
    int RecordsRead() const { return recordsRead_; }
    // The address where the last-N read starts.
    int StartAddress() const { return startAddress_; }
    // True while a command of the chain waits on the link. A failed exchange never runs its
    // completion action, so this is how the end of such a chain shows.
    bool Waiting() const;
    // The link refused the last command of the read (no connection, a full slot table): the read
    // stopped there. Why, in words for the user; empty when nothing was refused.
    bool Refused() const { return !refusal_.isEmpty(); }
    const QString& Refusal() const { return refusal_; }
    // New events whose 31 reply came after another read had taken the table: the controller
    // counts them as delivered, so the next read of new events shows them first.
    int NewEventsWaiting() const { return static_cast<int>(carried_.size()); }

signals:
    // The chain placed no further command after a reply (its end, "Стоп", or a refusal).
    void Ended();
    // A record was decoded as `row` (its "Ном." not yet given); it joins the table now, or with
    // the next read of new events when it came to a read that another one replaced:
    // for a reader that needs the record's own fields (its address, code, key number).
    void RecordDecoded(int address, const zrt::events::EventRecord& record,
                       const zrt::events::EventRow& row);

private:
    using Action = void (EventReadChain::*)(const std::string& replyHex, int generation);

    void BeginRead(ReadMode mode, bool emptyTable);
    bool Submit(std::uint8_t command, std::vector<std::uint8_t> payload, Action action);
    bool SubmitRecordRead(Action action);
    void End();
    // The end of a chain, unless the reply belongs to an earlier read.
    void EndUnless(bool stale);
    bool Stale(int generation) const { return generation != generation_; }
    // Decodes the record at reply data byte `first` into a row; a malformed record only writes
    // its history line and gives nothing.
    std::optional<EventRow> DecodeEventRecord(const std::string& replyHex, int first,
                                              ReadCommand command, RecordPlace place);
    void AddRow(EventRow row);
    // The record of a 32 reply, into the table.
    void AddDecodedRecord(const std::string& replyHex);
    // A record of a 31 reply: into the table, or kept for the next read of new events.
    void KeepNewEvent(const std::string& replyHex, int first, RecordPlace place, bool carry);

    // The start of every reply to 32: nothing when the reply belongs to an earlier read, the read
    // was stopped, or the reply is too short for the record's address and marker (the chain ends
    // then, with a history line); otherwise the record's address and marker.
    std::optional<RecordHead> TakeRecordReply(const std::string& replyHex, int generation);

    void ReadNewAction1(const std::string& replyHex, int generation);
    void ReadAllAction1(const std::string& replyHex, int generation);
    void ReadLastAction1(const std::string& replyHex, int generation);
    void ReadLastAction2(const std::string& replyHex, int generation);

    link::CommLink& link_;
    EventTableModel& table_;
    std::function<bool()> linkEstablished_;
    std::function<bool()> withClock_;
    NameLookup names_;

    ReadMode mode_ = ReadMode::None;
    bool reading_ = false;
    int readedAddress_ = 0;
    int curPoint_ = 0;
    bool pointerKnown_ = false;
    int count_ = 0;
    int startAddress_ = 0;
    int recordsRead_ = 0;
    // Each read start makes the replies of earlier reads stale.
    int generation_ = 0;
    // The slot and frame of the command in flight; slot −1 when none.
    int slot_ = -1;
    std::vector<std::uint8_t> frame_;
    QString refusal_;
    std::vector<EventRow> carried_;
};

} // namespace zrt::events
