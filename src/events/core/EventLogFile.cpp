/*
 * Converts the event table to the bytes of the log file and back. Saving joins the rows into
 * lines, encodes the whole text and only then replaces the file, so a cell that cannot be encoded
 * stops the save before the file is touched. Loading settles one encoding for the whole file,
 * splits it into lines while it is still bytes, then decodes and splits the lines one at a time,
 * so a bad line does not cost the ones before it.
 */
#include "events/core/EventLogFile.h"

#include "platform/CheckedWrite.h"
#include "platform/CodePage.h"
#include "platform/SystemReason.h"

#include <QFile>
#include <QStringDecoder>

namespace zrt::events {

namespace {

constexpr QChar Separator = u';';

// Bytes no text file of ours holds: NUL and the other control characters but tab, and 98,
// which Windows-1251 leaves undefined.
bool IsTextByte(unsigned char byte) {
    if (byte == 0x98)
        return false;
    // 7F passes here; DecodeLine refuses it after decoding, as a control character.
    return byte == '\t' || byte >= 0x20;
}

QList<QByteArray> SplitByteLines(const QByteArray& bytes) {
    QByteArray unified = bytes;
    // CR LF goes first: replacing single CRs first would turn each pair into two line ends, with
    // an empty line between rows.
    unified.replace("\r\n", "\n");
    unified.replace('\r', '\n');
    QList<QByteArray> lines = unified.split('\n');
    // A final line end starts no new line, and an empty file gives none. Just one empty piece is
    // dropped, so a blank line before the end still counts.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::optional<QString> DecodeLine(const QByteArray& line, bool utf8) {
    for (const char byte : line) {
        const auto value = static_cast<unsigned char>(byte);
        // In UTF-8 the bytes from 80 up are parts of longer characters, 98 among them, so they are
        // left to the decoder to judge.
        if (!IsTextByte(value) && !(utf8 && value >= 0x80))
            return std::nullopt;
    }
    QStringDecoder decoder =
        utf8 ? QStringDecoder(QStringDecoder::Utf8) : QStringDecoder("windows-1251");
    QString text = decoder.decode(line);
    if (decoder.hasError())
        return std::nullopt;
    // A UTF-8 copy spells control characters with bytes above 7F (C2 98 is U+0098); they are no
    // more text there than in Windows-1251, and could not be saved and read back.
    for (const QChar character : text)
        if (character != u'\t' && character.category() == QChar::Other_Control)
            return std::nullopt;
    return text;
}

} // namespace

QString EventLogLine(const EventRow& row) {
    QString line = row[0];
    for (std::size_t i = 1; i < row.size(); ++i)
        line += Separator + row[i];
    return line;
}

QStringList EventLogLines(const std::vector<EventRow>& rows) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(rows.size()));
    for (const EventRow& row : rows)
        lines.append(EventLogLine(row));
    // Reading this line back gives one row of empty cells, not an empty table.
    if (lines.isEmpty())
        lines.append(EventLogLine(EventRow{}));
    return lines;
}

EventRow SplitEventLogLine(const QString& line) {
    EventRow row;
    qsizetype from = 0;
    // Looks for at most five separators: a;b;c puts a and b in cells 0 and 1 and c in the last
    // cell, leaving 2 to 4 empty.
    for (int column = 0; column < ColumnName; ++column) {
        const qsizetype separator = line.indexOf(Separator, from);
        if (separator < 0)
            break;
        row[static_cast<std::size_t>(column)] = line.mid(from, separator - from);
        from = separator + 1;
    }
    row[ColumnName] = line.mid(from);
    return row;
}

// `error` must point to a string: it is written without a check, and only on failure.
std::optional<QByteArray> EncodeEventLog(const std::vector<EventRow>& rows, QString* error) {
    const QString text = platform::JoinCrLf(EventLogLines(rows));
    std::optional<QByteArray> bytes = platform::EncodeWindows1251(text);
    if (!bytes)
        *error = QStringLiteral("Таблицата съдържа знаци, които не могат да се запишат в "
                                "Windows-1251: ") +
                 platform::CharactersOutside1251(text) + QStringLiteral(". Файлът не е записан.");
    return bytes;
}

bool SaveEventLog(const QString& path, const std::vector<EventRow>& rows, QString* error) {
    const std::optional<QByteArray> bytes = EncodeEventLog(rows, error);
    if (!bytes)
        return false;
    if (const auto failure = platform::ReplaceFile(path, *bytes)) {
        *error = QStringLiteral("Файлът ") + failure->Text();
        return false;
    }
    return true;
}

LoadedEventLog LoadEventLog(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        LoadedEventLog unread;
        unread.problem = QStringLiteral("Файлът ") + path +
                         QStringLiteral(" не може да бъде прочетен: ") +
                         platform::ReadFailureReason(file);
        return unread;
    }
    return DecodeEventLog(file.readAll(), path);
}

LoadedEventLog DecodeEventLog(QByteArray bytes, const QString& path) {
    LoadedEventLog loaded;
    static const QByteArray bom("\xEF\xBB\xBF");
    // Settled before the mark is cut off, since the mark alone is enough to choose UTF-8.
    const bool utf8 = bytes.startsWith(bom) || platform::IsUtf8Copy(bytes);
    if (bytes.startsWith(bom))
        bytes.remove(0, bom.size());
    const QList<QByteArray> lines = SplitByteLines(bytes);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QString> text = DecodeLine(lines[i], utf8);
        if (!text) {
            loaded.problem = QStringLiteral("Файлът ") + path +
                             QStringLiteral(" не е текст в Windows-1251: ред ") +
                             QString::number(i + 1) +
                             QStringLiteral(" съдържа неразпознати байтове. Заредени са "
                                            "редовете преди него.");
            break;
        }
        loaded.rows.push_back(SplitEventLogLine(*text));
    }
    return loaded;
}

} // namespace zrt::events
