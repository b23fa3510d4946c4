/*
 * Builds the texts shown and logged for a decoded record: MakeEventRow fills the table cells and
 * the line functions word the history. EventLine takes group and event from a finished row and the
 * rest from the record, so both arguments must come from the same record.
 */
#include "events/core/EventRow.h"

#include <QDateTime>

namespace zrt::events {

QString EventTimeText(const QDateTime& when) {
    return when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QString EventTimeCell(const EventRecord& record, bool withClock) {
    // Without a clock the number is shown even when its bytes happen to form a valid date.
    if (!withClock)
        return QString::number(record.number);
    return record.when.isValid() ? EventTimeText(record.when) : QString();
}

EventRow MakeEventRow(const EventRecord& record, bool withClock, RecordPlace place,
                      const NameLookup& names) {
    EventRow row;
    row[ColumnTime] = EventTimeCell(record, withClock);
    row[ColumnGroup] = EventGroupText(record.code);
    row[ColumnEvent] = EventText(record.code, place);
    row[ColumnKey] = QString::number(record.key);
    // An empty lookup leaves the name cell blank; calling an empty std::function would throw.
    if (names)
        row[ColumnName] = names(record.key);
    return row;
}

QString LogDataLine(ReadCommand command, const EventStamp& stamp) {
    // The tags differ by one space before the colon. The numbers are not padded: 09:05:00 ends the
    // line as 9/5/0.
    const QString tag = command == ReadCommand::NewEvents ? QStringLiteral("LogData       : ")
                                                          : QStringLiteral("LogData      : ");
    return tag + QStringLiteral("%1/%2/%3/%4/%5/%6")
                     .arg(stamp.year)
                     .arg(stamp.month)
                     .arg(stamp.day)
                     .arg(stamp.hours)
                     .arg(stamp.minutes)
                     .arg(stamp.seconds);
}

// Goes by the validity of the date alone, not by whether the controller has a clock, so the time
// is worded anew here instead of being taken from the row.
QString EventLine(const EventRecord& record, const EventRow& row) {
    const QString when =
        record.when.isValid() ? EventTimeText(record.when) : QString::number(record.number);
    return QStringLiteral("Event           : ") + when + u'/' + row[ColumnGroup] + u'/' +
           row[ColumnEvent] + QStringLiteral(" Key:") + QString::number(record.key);
}

QString LogDataQueryLine() {
    return QStringLiteral("LogData:?");
}

QString NotDecodedLine() {
    return QStringLiteral("Not Decoded:Error in decode");
}

QString ReadedAddressLine(int readedAddress, int curPoint) {
    return QStringLiteral("ReadedAddress:%1/CurPoint:%2").arg(readedAddress).arg(curPoint);
}

QString ShortReplyLine(const std::string& replyHex) {
    return QStringLiteral("LogData: отговорът е твърде кратък за запис, четенето спира: ") +
           QString::fromStdString(replyHex);
}

} // namespace zrt::events
