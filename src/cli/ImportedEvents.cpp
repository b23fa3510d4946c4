/*
 * Reads files of exported events back into archive records. ParseImportedEvents takes the format
 * from the first line and turns each line that is not blank into fields; all formats meet in
 * EventOfRow, which EventOfJson calls too before it puts in the address and code from its own
 * line. A line that cannot be read rejects the whole file, with its number and the reason.
 * TimeCodeKey stands apart and gives an event a text by which it can be compared with others.
 */
#include "cli/ImportedEvents.h"

#include "events/core/ArchivedRecords.h"
#include "events/core/EventLogFile.h"
#include "events/core/EventTableModel.h"
#include "events/core/EventTexts.h"
#include "platform/CodePage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>
#include <cstring>

namespace zrt::cli {

namespace {

// The quoted CSV of zrt events: fields split at commas outside quotes, "" inside quotes is ".
QStringList SplitCsvLine(const QString& line) {
    // The line a,"b ""c"", d" gives two fields: a and b "c", d. An empty line gives one empty
    // field, and quotes are removed wherever they stand.
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype at = 0; at < line.size(); ++at) {
        const QChar c = line[at];
        // Has to be tested before the single quote, or a doubled one would close and reopen the
        // field and be lost.
        if (quoted && c == u'"' && at + 1 < line.size() && line[at + 1] == u'"') {
            field += u'"';
            ++at;
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (c == u',' && !quoted) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it, so it is added here; a line ending in a comma gets an
    // empty last field.
    fields << field;
    return fields;
}

// Built from the table's current captions and compared as a whole, so a changed caption makes
// files with the old header look like Log.csv.
QString CsvHeaderLine() {
    QStringList captions;
    for (int column = 0; column < events::EventColumns; ++column)
        captions << events::EventTableModel::ColumnCaption(column);
    return captions.join(u',');
}

// The code whose texts the row shows.
std::optional<int> CodeOfTexts(const QString& group, const QString& event) {
    // The lowest matching code wins if two codes share the same texts.
    for (int code = 0; code < 256; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        if (events::EventGroupText(byte) != group)
            continue;
        // The text can depend on the record's place, which the row does not tell, so both wordings
        // are tried.
        if (events::EventText(byte) == event ||
            events::EventText(byte, events::RecordPlace::FirstOfNewEvents) == event)
            return code;
    }
    return std::nullopt;
}

// The time text of a row as the table writes it, ISO 8601 (an offset after it is the computer's
// and is left aside: the controller's clock is local time), or the locale's form that files of
// earlier versions hold: each locale format is kept only when it gives the text back, so that a
// day and a month are never swapped.
std::optional<QDateTime> TimeOfText(const QString& text) {
    const QString trimmed = text.trimmed();
    for (const char* format :
         {"dd.MM.yyyy HH:mm:ss", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"}) {
        // Each format is as long as the text it matches, so cutting to its length drops what
        // follows: 2024-05-01T08:30:00+03:00 is cut to 19 characters. The date alone must stay
        // last, or it would match every ISO text and lose the time.
        const QDateTime when = QDateTime::fromString(
            trimmed.left(static_cast<qsizetype>(std::strlen(format))), QString::fromLatin1(format));
        if (when.isValid())
            return when;
    }
    // Earlier versions wrote the locale's short date and long time, the time left out at
    // midnight.
    const QLocale locale;
    // The letter t stands for the time zone in a Qt time format and is taken out before parsing.
    const QString format = locale.dateFormat(QLocale::ShortFormat) + u' ' +
                           locale.timeFormat(QLocale::LongFormat).remove(u't').trimmed();
    const auto localeText = [&](const QDateTime& when) {
        return when.time() == QTime(0, 0) ? locale.toString(when.date(), QLocale::ShortFormat)
                                          : locale.toString(when, format);
    };
    for (const QDateTime& when :
         {locale.toDateTime(trimmed, format),
          QDateTime(locale.toDate(trimmed, QLocale::ShortFormat), QTime(0, 0))}) {
        if (when.isValid() && localeText(when) == trimmed)
            return when;
    }
    return std::nullopt;
}

// The fields that all formats share. Callers fill it by position, so the order matters, and as all
// are strings the compiler would not notice a swap.
struct RowFields {
    QString time;
    QString group;
    QString event;
    QString key;
    QString holder;
};

// Returns nothing and sets *why when the key, the event texts or the time cannot be understood.
std::optional<archive::ArchivedEvent> EventOfRow(const RowFields& fields, QString* why) {
    events::EventRecord record;
    bool ok = false;
    record.key = static_cast<std::uint16_t>(fields.key.trimmed().toUInt(&ok));
    // The range is tested on the number before narrowing: 65536 cast to 16 bits would pass as key
    // 0.
    if (!ok || fields.key.trimmed().toUInt() > 65535) {
        *why = QStringLiteral("„%1“ не е номер на ключ").arg(fields.key);
        return std::nullopt;
    }
    const std::optional<int> code = CodeOfTexts(fields.group, fields.event);
    if (!code) {
        *why = QStringLiteral("събитието „%1 / %2“ не е от таблицата на събитията")
                   .arg(fields.group, fields.event);
        return std::nullopt;
    }
    record.code = static_cast<std::uint8_t>(*code);
    // Tried before the date; a date with dots or dashes does not parse as a whole number, so the
    // two cannot be confused.
    const int number = fields.time.trimmed().toInt(&ok);
    if (ok && number >= 0 && number <= 0xFFFF) {
        // A controller without a clock: the record's number is the packed time word.
        record.number = number;
        // The word holds hours, minutes and half seconds: 17349 gives 17349 >> 11 = 8, then 30,
        // then 5 * 2 = 10, so 08:30:10. It has no date, hence the month and day of 0.
        record.stamp = {2000, 0, 0, number >> 11, (number >> 5) & 0x3F, (number & 0x1F) * 2};
    } else if (const std::optional<QDateTime> when = TimeOfText(fields.time)) {
        record.when = *when;
        const QDate date = when->date();
        const QTime time = when->time();
        record.stamp = {date.year(), date.month(),  date.day(),
                        time.hour(), time.minute(), time.second()};
    } else {
        *why = QStringLiteral("„%1“ не е дата и час на запис").arg(fields.time);
        return std::nullopt;
    }
    events::EventRow row;
    row[events::ColumnGroup] = fields.group;
    row[events::ColumnEvent] = fields.event;
    row[events::ColumnName] = fields.holder;
    // The address is given as -1 because a row does not hold one; EventOfJson replaces it.
    return events::ArchivedEventOf(-1, record, row);
}

std::optional<archive::ArchivedEvent> EventOfJson(const QString& line, QString* why) {
    const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8());
    const QJsonObject object = document.object();
    // Text that is not valid JSON gives a document that is no object, so it is refused here as
    // well.
    if (!document.isObject() || !object.value("address").isDouble() ||
        !object.value("code").isDouble() || !object.value("key").isDouble()) {
        *why = QStringLiteral("не е ред на zrt events --json (address, code, key)");
        return std::nullopt;
    }
    QString time = object.value("time").toString();
    // A record number takes the place of the time, and EventOfRow then reads it as a packed time
    // word.
    if (object.contains("recordNumber"))
        time = QString::number(object.value("recordNumber").toInt());
    std::optional<archive::ArchivedEvent> event = EventOfRow(
        {time, object.value("group").toString(), object.value("event").toString(),
         QString::number(object.value("key").toInt()), object.value("holder").toString()},
        why);
    if (!event)
        return std::nullopt;
    // The file's own code replaces the one found from the texts, which matters when several codes
    // share them. The texts must still be known, or EventOfRow has already failed.
    event->address = object.value("address").toInt();
    event->code = object.value("code").toInt();
    return event;
}

} // namespace

// The address is left out, so events from files without addresses can be compared too. An event
// without a time uses its record number instead: number 17349, code 5 and key 12 give |17349|5|12.
QString TimeCodeKey(const archive::ArchivedEvent& event) {
    return QStringLiteral("%1|%2|%3|%4")
        .arg(event.occurredAt)
        .arg(event.occurredAt.isEmpty() ? event.RecordNumber() : 0)
        .arg(event.code)
        .arg(event.keyNumber);
}

std::optional<ImportedEvents> ParseImportedEvents(const QByteArray& bytes, QString* error) {
    const QStringList lines = platform::SplitLines(platform::DecodeText(bytes));
    ImportedEvents imported;
    const QString first = lines.isEmpty() ? QString() : lines.first().trimmed();
    // Log.csv has no mark of its own, so it is what remains; an empty file counts as one and gives
    // no events.
    imported.format = first.startsWith(u'{')     ? QStringLiteral("json")
                      : first == CsvHeaderLine() ? QStringLiteral("csv")
                                                 : QStringLiteral("log-csv");
    imported.withAddresses = imported.format == QStringLiteral("json");
    // Only the CSV form has a header to skip. Counting from the file's start keeps n + 1 the true
    // line number for the error text.
    for (qsizetype n = imported.format == QStringLiteral("csv") ? 1 : 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        if (line.trimmed().isEmpty())
            continue;
        QString why;
        std::optional<archive::ArchivedEvent> event;
        if (imported.format == QStringLiteral("json")) {
            event = EventOfJson(line, &why);
        } else {
            QStringList fields;
            if (imported.format == QStringLiteral("csv")) {
                fields = SplitCsvLine(line);
            } else {
                const events::EventRow cells = events::SplitEventLogLine(line);
                fields = QStringList(cells.begin(), cells.end());
            }
            // The count must match exactly, since the fields are then taken by column index.
            if (fields.size() != events::EventColumns)
                why = QStringLiteral("редът няма %1 полета").arg(events::EventColumns);
            else
                event = EventOfRow({fields[events::ColumnTime], fields[events::ColumnGroup],
                                    fields[events::ColumnEvent], fields[events::ColumnKey],
                                    fields[events::ColumnName]},
                                   &why);
        }
        if (!event) {
            *error = QStringLiteral("ред %1: %2; нищо не е записано.").arg(n + 1).arg(why);
            // The events read so far are dropped with imported, so a caller never gets part of a
            // file.
            return std::nullopt;
        }
        imported.events.push_back(std::move(*event));
    }
    return imported;
}

} // namespace zrt::cli
