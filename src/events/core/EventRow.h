// A row of the event table, made from a decoded record: "Ном.", "Време", "Събитие група",
// "Събитие", "Кл. Идент.", "Име". Also the history lines that the event memory writes.
#pragma once

#include "events/core/EventRecord.h"
#include "events/core/EventTexts.h"

#include <QString>
#include <array>
#include <functional>

namespace zrt::events {

enum EventColumn { ColumnNumber, ColumnTime, ColumnGroup, ColumnEvent, ColumnKey, ColumnName };
inline constexpr int EventColumns = 6;

using EventRow = std::array<QString, EventColumns>;

// The holder's name of a key number from the users list, empty when there is none.
using NameLookup = std::function<QString(int keyNumber)>;

// A date and time as the windows and Log.csv show it, in one form whatever the desktop's locale:
// day.month.four-digit year and the 24-hour time, "10.12.2012 10:17:56". A file that a nightly
// run under LANG=C and a run by hand both append to keeps one form, and a month is never named
// in English. Without a time zone, which the controller does not know.
QString EventTimeText(const QDateTime& when);

// The "Време" cell. With a clock: the date and time, or an empty cell when the record's fields
// make no date. Without a clock: byte 5 × 256 + byte 6.
QString EventTimeCell(const EventRecord& record, bool withClock);

// Every cell but "Ном.", which the table gives when it appends the row.
EventRow MakeEventRow(const EventRecord& record, bool withClock, RecordPlace place,
                      const NameLookup& names);

// --- History lines ----------------------------------------------------------------------------
enum class ReadCommand { NewEvents, Record };

// "LogData       : " (31) or "LogData      : " (32) and year/month/day/hours/minutes/seconds.
QString LogDataLine(ReadCommand command, const EventStamp& stamp);
// "Event           : " date and time (or the record's number when it makes no date) "/" group
// "/" event " Key:" key identifier.
QString EventLine(const EventRecord& record, const EventRow& row);
QString LogDataQueryLine();
QString NotDecodedLine();
QString ReadedAddressLine(int readedAddress, int curPoint);
// A reply too short for the address and marker of the record it should hold.
QString ShortReplyLine(const std::string& replyHex);

} // namespace zrt::events
