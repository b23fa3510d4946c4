// The event records in replies to 31, 32 and 33: any reply text, read as the read chains read it
// (the record heads at data bytes 0 and 10, the pointer of 33) and decoded into table rows and
// history lines, with and without a clock, and into the line of the event log file.
#include "FuzzInput.h"
#include "FuzzTarget.h"

#include "events/core/EventLogFile.h"
#include "events/core/EventRecord.h"
#include "events/core/EventRow.h"
#include "protocol/FrameCodec.h"

#include <cstdlib>

namespace {

using namespace zrt::events;

void DecodeRecordAt(const std::string& replyHex, int first, bool withClock, RecordPlace place) {
    const std::optional<RecordHead> head = ParseRecordHead(replyHex, first);
    if (!head || head->IsNone() || !head->HoldsEvent())
        return;
    (void)head->Address();
    const std::optional<EventRecord> record = ParseEventRecord(replyHex, first);
    if (!record)
        return;
    const EventRow row = MakeEventRow(*record, withClock, place, [](int keyNumber) {
        return keyNumber % 3 == 0 ? QStringLiteral("Име;с;точка и запетая") : QString();
    });
    (void)LogDataLine(ReadCommand::NewEvents, record->stamp);
    (void)EventLine(*record, row);
    // What the log file holds of a row must read back as the same row.
    if (SplitEventLogLine(EventLogLine(row)) != row)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zrt::fuzz::FuzzInput input(data, size);
    const std::uint8_t choice = input.Byte();
    const std::vector<std::uint8_t> rest = input.Rest();
    const std::string replyHex = choice & 0x80
                                     ? std::string(rest.begin(), rest.end())
                                     : zrt::protocol::BytesToHex(rest.data(), rest.size());
    const bool withClock = choice & 1;
    DecodeRecordAt(replyHex, 0, withClock, RecordPlace::FirstOfNewEvents);
    DecodeRecordAt(replyHex, 10, withClock, RecordPlace::Other);
    const auto high = ReplyDataByte(replyHex, 0);
    const auto low = ReplyDataByte(replyHex, 1);
    if (high && low)
        (void)ReadedAddressLine(*high * 256 + *low, 10001);
    (void)ShortReplyLine(replyHex);
    return 0;
}
