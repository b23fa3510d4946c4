// Decoding of event records into table rows and history lines, from reply hex texts.
#include "events/core/EventRow.h"
#include "protocol/FrameCodec.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <ostream>

// GoogleTest finds this overload through argument-dependent lookup, so it stays in the global
// namespace beside QString; a failed comparison then prints readable text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}

namespace zrt::events {
namespace {

// The hex text of a reply carrying `data`.
std::string ReplyHex(const protocol::Bytes& data) {
    // The frame puts three bytes before the data, so record offset 0 lies six hex digits into this
    // text.
    return protocol::BytesToHex(protocol::BuildReplyFrame(protocol::DefaultAddress, data));
}

// A record at address 0012 holding an event with the given bytes 3 to 9.
protocol::Bytes Record(std::uint8_t b3, std::uint8_t b4, std::uint8_t b5, std::uint8_t b6,
                       std::uint8_t code, std::uint8_t keyHigh, std::uint8_t keyLow) {
    // A5 in the third place is the marker of a record that holds an event; the address before it
    // goes high byte first.
    return {0x00, 0x12, 0xA5, b3, b4, b5, b6, code, keyHigh, keyLow};
}

// After a failed parse the caller gets a default record, so the test reports the failure and runs
// on. ASSERT_TRUE would not compile in a function that returns a value.
EventRecord Parsed(const protocol::Bytes& record) {
    const std::optional<EventRecord> parsed = ParseEventRecord(ReplyHex(record), 0);
    EXPECT_TRUE(parsed.has_value());
    return parsed.value_or(EventRecord{});
}

// The date word 198A splits into year 12, month 12 and day 10 (7, 4 and 5 bits). The time word
// 523C splits into hour 10, minute 17 and 28 steps of two seconds, which makes 56.
TEST(EventDecoding, DateAndTimeBytesUnpackAsFatWordsCountedFrom2000) {
    const EventRecord record = Parsed(Record(0x19, 0x8A, 0x52, 0x3C, 0x00, 0x00, 0x01));
    EXPECT_EQ(record.stamp, (EventStamp{2012, 12, 10, 10, 17, 56}));
    EXPECT_EQ(record.when, QDateTime(QDate(2012, 12, 10), QTime(10, 17, 56)));
    // The bytes of the time word double as a plain number, 21052, which the time cell shows when
    // there is no clock.
    EXPECT_EQ(record.number, 0x52 * 256 + 0x3C);
    // The padding depends on the command: the line for new events has one blank more before the
    // colon.
    EXPECT_EQ(LogDataLine(ReadCommand::NewEvents, record.stamp),
              QStringLiteral("LogData       : 2012/12/10/10/17/56"));
    EXPECT_EQ(LogDataLine(ReadCommand::Record, record.stamp),
              QStringLiteral("LogData      : 2012/12/10/10/17/56"));
}

TEST(EventDecoding, GroupAndEventTextsOfCodes) {
    struct Case {
        std::uint8_t code;
        RecordPlace place;
        const char* group;
        const char* event;
    };
    // The high digit alone does not settle the group: 26 is master key programming, while 29 is
    // not decoded and its text ends in the code itself. Code 35 has a double blank in its text
    // except as the first of the new events.
    const Case cases[] = {
        {0x47, RecordPlace::Other, "Аларми", "Включване на системата"},
        {0x29, RecordPlace::Other, "Не декодирано събитие",
         "Събитието не може да бъде декодирано-$29"},
        {0xAB, RecordPlace::Other, "Не декодирано събитие",
         "Събитието не може да бъде декодирано-$AB"},
        {0x35, RecordPlace::Other, "Врата", "Врата заключена с  бутон"},
        {0x35, RecordPlace::FirstOfNewEvents, "Врата", "Врата заключена с бутон"},
        {0x34, RecordPlace::FirstOfNewEvents, "Врата", "Врата отключена с бутон"},
        {0x26, RecordPlace::Other, "Програмиране с Мастер Ключ", "Сменен  статус на ключ"},
        {0x56, RecordPlace::Other, "Програмиране през компютър", "Сменен  статус на ключ"},
        {0x14, RecordPlace::Other, "Ключ Грешен",
         "Времево или прозоречно огтраничен ключ от вътре"},
        {0x00, RecordPlace::Other, "Ключ Верен", "Верен Ключ от вътре"},
    };
    for (const Case& c : cases) {
        // The cases share the same source lines, so the trace tells which code failed.
        SCOPED_TRACE(c.code);
        EXPECT_EQ(EventGroupText(c.code), QString::fromUtf8(c.group));
        EXPECT_EQ(EventText(c.code, c.place), QString::fromUtf8(c.event));
    }
}

TEST(EventDecoding, KeyIdentifierAndTheHoldersNameFromTheLookup) {
    // The key number is the last two bytes, high byte first: 00 2A is 42.
    const EventRecord record = Parsed(Record(0x19, 0x8A, 0x52, 0x3C, 0x01, 0x00, 0x2A));
    const NameLookup users = [](int key) {
        return key == 42 ? QStringLiteral("Петър") : QString();
    };
    const NameLookup nobody = [](int) { return QString(); };
    const EventRow named = MakeEventRow(record, true, RecordPlace::Other, users);
    EXPECT_EQ(named[ColumnKey], QStringLiteral("42"));
    EXPECT_EQ(named[ColumnName], QStringLiteral("Петър"));
    EXPECT_EQ(named[ColumnGroup], QStringLiteral("Ключ Верен"));
    EXPECT_EQ(named[ColumnEvent], QStringLiteral("Верен Ключ от вън"));
    EXPECT_TRUE(MakeEventRow(record, true, RecordPlace::Other, nobody)[ColumnName].isEmpty());
    // An unset lookup must give an empty name, just like one that finds nobody, and not be called.
    EXPECT_TRUE(MakeEventRow(record, true, RecordPlace::Other, {})[ColumnName].isEmpty());
}

TEST(EventDecoding, TimeCellWithAndWithoutAClock) {
    const EventRecord valid = Parsed(Record(0x19, 0x8A, 0x52, 0x3C, 0x30, 0x00, 0x00));
    // Month 0 is no date.
    const EventRecord invalid = Parsed(Record(0x18, 0x0A, 0x52, 0x3C, 0x30, 0x00, 0x00));
    // A time word of zero is a real time, 00:00:00, and must not be taken for a missing one.
    const EventRecord midnight = Parsed(Record(0x19, 0x8A, 0x00, 0x00, 0x30, 0x00, 0x00));
    // One form whatever the desktop's locale: no English month, no two-digit year.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::Bulgarian, QLocale::Bulgaria)}) {
        // The default locale belongs to the whole process, so the end of the test sets it back to
        // the system's for the tests that follow.
        QLocale::setDefault(locale);
        EXPECT_EQ(EventTimeCell(valid, true), QStringLiteral("10.12.2012 10:17:56"));
        EXPECT_EQ(EventTimeCell(midnight, true), QStringLiteral("10.12.2012 00:00:00"));
    }
    // With a clock, a date that does not exist leaves the cell empty; without one, the date is not
    // looked at and the number is shown.
    EXPECT_TRUE(EventTimeCell(invalid, true).isEmpty());
    EXPECT_EQ(EventTimeCell(valid, false), QString::number(0x523C));
    EXPECT_EQ(EventTimeCell(invalid, false), QString::number(0x523C));

    const EventRow row = MakeEventRow(invalid, true, RecordPlace::Other, {});
    // The history line takes the record as well as the row: where the time cell is empty it falls
    // back to the record's number.
    EXPECT_EQ(EventLine(invalid, row),
              QStringLiteral("Event           : 21052/Врата/Врата отворена Key:0"));
    EXPECT_EQ(EventLine(valid, MakeEventRow(valid, true, RecordPlace::Other, {})),
              QStringLiteral("Event           : 10.12.2012 10:17:56/Врата/Врата отворена Key:0"));
    QLocale::setDefault(QLocale::system());
}

TEST(EventDecoding, ARecordCutShortOrNotHexIsNotDecoded) {
    const std::string whole = ReplyHex(Record(0x19, 0x8A, 0x52, 0x3C, 0x47, 0x00, 0x2A));
    EXPECT_FALSE(ParseEventRecord(whole.substr(0, whole.size() - 6), 0).has_value());
    std::string spoilt = whole;
    // Six digits of frame head and seven data bytes of two digits come first, so this is digit 20,
    // the high half of the code: 47 becomes G7.
    spoilt[6 + 2 * 7] = 'G';
    EXPECT_FALSE(ParseEventRecord(spoilt, 0).has_value());
    // The reply carries one record of ten bytes, so none begins at offset 10.
    EXPECT_FALSE(ParseEventRecord(whole, 10).has_value());
}

TEST(EventDecoding, RecordHeadTellsNoRecordAndTheMarker) {
    const std::string none = ReplyHex({0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0});
    const std::string empty = ReplyHex({0x27, 0x11, 0x00, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(ParseRecordHead(none, 0)->IsNone());
    // An address with a marker other than A5 is still a record, though one without an event; FF FF
    // FF means there is no record.
    EXPECT_FALSE(ParseRecordHead(empty, 0)->IsNone());
    EXPECT_FALSE(ParseRecordHead(empty, 0)->HoldsEvent());
    // 27 11 is 39 * 256 + 17.
    EXPECT_EQ(ParseRecordHead(empty, 0)->Address(), 10001);
    EXPECT_FALSE(ParseRecordHead(empty, 10).has_value());
    // Two bytes are too few for the address and the marker.
    EXPECT_FALSE(ParseRecordHead("55A5", 0).has_value());
}

} // namespace
} // namespace zrt::events
