#include "EventOutput.h"

#include "CodePage.h"
#include "EventLogFile.h"
#include "EventTableModel.h"
#include "MachineTime.h"

#include <QJsonDocument>
#include <QStringList>

namespace zrt::cli {

QString CsvField(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

namespace {

QString CsvLine(const events::EventRow& row) {
    QStringList fields;
    for (const QString& cell : row)
        fields.append(CsvField(cell));
    return fields.join(u',') + u'\n';
}

QString CsvHeader() {
    QStringList fields;
    for (int column = 0; column < events::EventColumns; ++column)
        fields.append(CsvField(events::EventTableModel::ColumnCaption(column)));
    return fields.join(u',') + u'\n';
}

} // namespace

QJsonObject EventJson(int number, int address, const events::EventRecord& record,
                      const events::EventRow& row, bool withClock) {
    QJsonObject object{{"number", number}, {"address", address}};
    if (withClock) {
        object.insert("time", record.when.isValid() ? QJsonValue(IsoWithOffset(record.when))
                                                    : QJsonValue());
    } else {
        object.insert("recordNumber", record.number);
    }
    object.insert("code", record.code);
    object.insert("key", record.key);
    object.insert("group", row[events::ColumnGroup]);
    object.insert("event", row[events::ColumnEvent]);
    object.insert("holder", row[events::ColumnName]);
    return object;
}

EventOutput::EventOutput(EventFormat format, QString path, bool append, bool withClock)
    : format_(format), path_(std::move(path)), append_(append), withClock_(withClock) {}

bool EventOutput::Open() {
    if (path_.isEmpty()) {
        if (!file_.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            error_ = QStringLiteral("Стандартният изход не може да се пише.");
            return false;
        }
        return format_ != EventFormat::Csv || WriteBytes(CsvHeader().toUtf8());
    }
    file_.setFileName(path_);
    if (append_ && file_.exists()) {
        existing_ = CountExistingRecords();
        if (existing_ < 0)
            return false;
    }
    const QIODevice::OpenMode mode =
        QIODevice::WriteOnly | (append_ ? QIODevice::Append : QIODevice::Truncate);
    if (!file_.open(mode)) {
        error_ = QStringLiteral("Файлът %1 не може да се отвори за запис: %2")
                     .arg(path_, file_.errorString());
        return false;
    }
    if (format_ == EventFormat::Csv && file_.size() == 0)
        return WriteBytes(CsvHeader().toUtf8());
    return true;
}

int EventOutput::CountExistingRecords() {
    QFile existing(path_);
    if (!existing.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("Файлът %1 не може да се прочете: %2")
                     .arg(path_, existing.errorString());
        return -1;
    }
    int lines = 0;
    while (!existing.atEnd()) {
        if (!existing.readLine().trimmed().isEmpty())
            ++lines;
    }
    if (format_ == EventFormat::Csv && lines > 0)
        --lines;
    return lines;
}

bool EventOutput::Write(int address, const events::EventRecord& record, events::EventRow row) {
    ++written_;
    row[events::ColumnNumber] = QString::number(existing_ + written_);
    if (format_ == EventFormat::Csv) {
        // A file for machines: ISO 8601 with the offset, not the form the window shows.
        if (withClock_ && record.when.isValid())
            row[events::ColumnTime] = IsoWithOffset(record.when);
        return WriteBytes(CsvLine(row).toUtf8());
    }
    if (format_ == EventFormat::Ndjson)
        return WriteBytes(
            QJsonDocument(EventJson(existing_ + written_, address, record, row, withClock_))
                .toJson(QJsonDocument::Compact) +
            '\n');
    const std::optional<QByteArray> line =
        platform::EncodeWindows1251(events::EventLogLine(row) + QStringLiteral("\r\n"));
    if (!line) {
        error_ = QStringLiteral("Запис %1 съдържа знаци извън Windows-1251: %2")
                     .arg(written_)
                     .arg(platform::CharactersOutside1251(events::EventLogLine(row)));
        return false;
    }
    return WriteBytes(*line);
}

bool EventOutput::WriteBytes(const QByteArray& bytes) {
    if (file_.write(bytes) == bytes.size() && file_.flush())
        return true;
    error_ = QStringLiteral("Записът в %1 не успя: %2")
                 .arg(path_.isEmpty() ? QStringLiteral("стандартния изход") : path_,
                      file_.errorString());
    return false;
}

} // namespace zrt::cli
