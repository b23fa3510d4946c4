// The JSON lines and the batches of zrt events' output, on a real file.
#include "cli/EventOutput.h"
#include "events/core/EventRecord.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "cli/MachineTime.h"

namespace zrt::cli {
namespace {

events::EventRecord Record(std::uint8_t code, std::uint16_t key, QDateTime when, int number = 0) {
    events::EventRecord record;
    record.code = code;
    record.key = key;
    record.when = std::move(when);
    record.number = number;
    return record;
}

events::EventRow Row(const QString& group, const QString& event, const QString& holder) {
    events::EventRow row;
    row[events::ColumnGroup] = group;
    row[events::ColumnEvent] = event;
    row[events::ColumnName] = holder;
    return row;
}

// The line is what Qt's JSON writer makes of the same object, byte for byte, so that files
// written before and after read alike.
TEST(EventJsonLine, IsWhatQtsWriterMakesOfTheRecord) {
    const QDateTime when(QDate(2012, 12, 10), QTime(10, 17, 56));
    struct Case {
        events::EventRecord record;
        events::EventRow row;
        bool withClock;
    };
    const Case cases[] = {
        {Record(0x30, 42, when), Row("Врата", "Врата отворена", "Иван Петров"), true},
        {Record(0x35, 0, QDateTime()), Row("Врата", "Врата заключена с  бутон", ""), true},
        {Record(0x29, 65535, when, 7), Row("Не декодирано събитие", "x", ""), false},
        {Record(1, 3, when), Row("q\"uote\\back", "tab\tline\nret\rbs\bff\f", "\x01\x1f\x7f é"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row[events::ColumnEvent].toStdString());
        QJsonObject object{{"number", 5}, {"address", 300}};
        if (c.withClock)
            object.insert("time", c.record.when.isValid() ? QJsonValue(IsoWithOffset(c.record.when))
                                                          : QJsonValue());
        else
            object.insert("recordNumber", c.record.number);
        object.insert("code", c.record.code);
        object.insert("key", c.record.key);
        object.insert("group", c.row[events::ColumnGroup]);
        object.insert("event", c.row[events::ColumnEvent]);
        object.insert("holder", c.row[events::ColumnName]);
        EXPECT_EQ(EventJsonLine(5, 300, c.record, c.row, c.withClock),
                  QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
    }
}

// The first record goes out at once, the next wait for their batch, Finish() writes them; a
// record counts as written only once its line is in the file.
TEST(EventOutputBatch, ARecordCountsOnceItsLineIsOut) {
    QTemporaryDir folder;
    const QString path = folder.filePath("events.ndjson");
    const auto lines = [&path] {
        QFile file(path + ".part");
        if (!file.open(QIODevice::ReadOnly) &&
            (file.setFileName(path), !file.open(QIODevice::ReadOnly)))
            return qsizetype(-1);
        return file.readAll().count('\n');
    };
    EventOutput output(EventFormat::Ndjson, path, false, true);
    ASSERT_TRUE(output.Open());
    const events::EventRecord record = Record(0x30, 42, QDateTime::currentDateTime());
    const events::EventRow row = Row("Врата", "Врата отворена", "");
    ASSERT_TRUE(output.Write(0, record, row));
    EXPECT_EQ(output.Written(), 1);
    EXPECT_EQ(lines(), 1);
    for (int address = 1; address < 50; ++address)
        ASSERT_TRUE(output.Write(address, record, row));
    EXPECT_EQ(output.Written(), lines());
    ASSERT_TRUE(output.Finish());
    EXPECT_EQ(output.Written(), 50);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> written = file.readAll().split('\n');
    ASSERT_EQ(written.size(), 51);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(written[i] + '\n', EventJsonLine(i + 1, i, record, row, true));
}

} // namespace
} // namespace zrt::cli
