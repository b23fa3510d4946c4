/*
 * Converts the users list to and from the bytes of the masked users file and of the CSV exchange
 * file, without touching the disk. For the masked file, each text is encoded, masked byte by byte
 * and given a check byte; reading splits the lines, verifies each check byte and unmasks. Decoding
 * the masked file keeps the users before a damaged line, while decoding the CSV gives all users or
 * none. MaskByte, CalcChs and FileLines depend on one another: stored lines contain no CR or LF,
 * which is what makes splitting at line ends possible.
 */
#include "keys/core/UsersFile.h"

#include "platform/CodePage.h"

#include <QStringDecoder>

namespace zrt::keys {

namespace {

constexpr char LineFeed = '\n';
constexpr char CarriageReturn = '\r';
const QByteArray LineEnd("\r\n");

bool IsLineBreak(std::uint8_t byte) {
    return byte == static_cast<std::uint8_t>(LineFeed) ||
           byte == static_cast<std::uint8_t>(CarriageReturn);
}

QString Decode1251(const QByteArray& bytes) {
    QStringDecoder decoder("windows-1251");
    return decoder.decode(bytes);
}

// The lines of a file whose lines end with CR LF (a lone LF is taken as well).
QList<QByteArray> FileLines(const QByteArray& bytes) {
    // A file ending in CR LF leaves an empty last item after the split, which is no line. Only
    // that one is removed; an empty line elsewhere stays and is refused by UnmaskedLine.
    QList<QByteArray> lines = bytes.split(LineFeed);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Neither a stored byte nor a check byte can be CR, so a CR at the end belongs to the line
    // end.
    for (QByteArray& line : lines)
        if (line.endsWith(CarriageReturn))
            line.chop(1);
    return lines;
}

QString UserProblem(int row, const QString& problem) {
    return QStringLiteral("Потребител ") + QString::number(row + 1) + QStringLiteral(": ") +
           problem;
}

// The one row of empty cells that stands for an empty list in Users.csv.
const QString EmptyListLine = QStringLiteral(";;");

QString CsvLineProblem(int line, const QString& problem) {
    return QStringLiteral("Файлът не е импортиран, нищо не е променено. Ред ") +
           QString::number(line + 1) + QStringLiteral(": ") + problem;
}

} // namespace

// 0x31 is stored as 0x94, and 0x94 reads back as 0x31. 0xA8 would become 0x0D, so it stays 0xA8,
// and the same test leaves it alone on reading.
std::uint8_t MaskByte(std::uint8_t byte) {
    const auto masked = static_cast<std::uint8_t>(byte ^ UsersFileMask);
    return IsLineBreak(masked) ? byte : masked;
}

// Runs over the masked bytes, not the text. No bytes give 0x00, so an empty text is stored as that
// single byte. A result of 0x0D becomes 0xA8.
std::uint8_t CalcChs(const QByteArray& stored) {
    std::uint8_t check = 0;
    for (const char byte : stored)
        check ^= static_cast<std::uint8_t>(byte);
    return IsLineBreak(check) ? static_cast<std::uint8_t>(check ^ UsersFileMask) : check;
}

// The text "12" (31 32) is stored as 94 97 and the check byte 94 ^ 97 = 03.
QByteArray MaskedLine(const QByteArray& text) {
    QByteArray line;
    line.reserve(text.size() + 1);
    for (const char byte : text)
        line.append(static_cast<char>(MaskByte(static_cast<std::uint8_t>(byte))));
    line.append(static_cast<char>(CalcChs(line)));
    return line;
}

std::optional<QByteArray> UnmaskedLine(const QByteArray& line) {
    if (line.isEmpty())
        return std::nullopt;
    // The last byte is the check byte and the rest is the text. A line of the check byte alone is
    // valid and gives an empty text, which differs from the nullopt of a damaged line.
    const QByteArray stored = line.left(line.size() - 1);
    if (CalcChs(stored) != static_cast<std::uint8_t>(line.back()))
        return std::nullopt;
    QByteArray text;
    text.reserve(stored.size());
    for (const char byte : stored)
        text.append(static_cast<char>(MaskByte(static_cast<std::uint8_t>(byte))));
    return text;
}

QString TextOutside1251Problem(const QString& what, const QString& text) {
    const QString outside = platform::CharactersOutside1251(text);
    if (outside.isEmpty())
        return {};
    return what +
           QStringLiteral(" съдържа знаци, които кодовата таблица Windows-1251 не "
                          "съдържа: „") +
           outside + QStringLiteral("“. Заменете ги с други.");
}

UsersBytes EncodeUsersLst(const UserRows& users) {
    UsersBytes result;
    const auto add = [&](const QString& text) {
        // The result is dereferenced without a test, so a text may come here only after
        // TextOutside1251Problem has found nothing wrong with it.
        result.bytes += MaskedLine(*platform::EncodeWindows1251(text));
        result.bytes += LineEnd;
    };
    for (std::size_t row = 0; row < users.size(); ++row) {
        for (const auto& [what, text] :
             {std::pair{QStringLiteral("Ключовият номер"), users[row].keyNumber},
              std::pair{QStringLiteral("Името"), users[row].name}}) {
            const QString problem = TextOutside1251Problem(what, text);
            // One bad text discards the bytes gathered so far, so a caller gets no partial file.
            if (!problem.isEmpty())
                return {{}, UserProblem(static_cast<int>(row), problem)};
        }
        add(users[row].keyNumber);
        add(users[row].name);
    }
    if (users.empty()) {
        // Each empty text becomes 00 0D 0A, so an empty list is six bytes long.
        add({});
        add({});
    }
    return result;
}

UsersRead DecodeUsersLst(const QByteArray& bytes) {
    UsersRead result;
    const QList<QByteArray> lines = FileLines(bytes);
    // Lines are taken in pairs. With an odd number of lines the last key number has no name, which
    // is reported as a bad name line. A file of no bytes has no lines and gives no users and no
    // problem.
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        const std::optional<QByteArray> keyNumber = UnmaskedLine(lines[i]);
        if (!keyNumber) {
            result.problem = QStringLiteral("Грешен Файл1!");
            break;
        }
        const std::optional<QByteArray> name =
            i + 1 < lines.size() ? UnmaskedLine(lines[i + 1]) : std::nullopt;
        if (!name) {
            result.problem = QStringLiteral("Грешен Файл2!");
            break;
        }
        // The two check-character lines of a file saved without users.
        if (keyNumber->isEmpty() && name->isEmpty() && lines.size() == 2)
            break;
        result.users.push_back({Decode1251(*keyNumber), Decode1251(*name)});
    }
    return result;
}

UsersBytes EncodeUsersCsv(const UserRows& users) {
    QStringList lines;
    for (std::size_t row = 0; row < users.size(); ++row)
        lines.append(QString::number(row + 1) + QLatin1Char(';') + users[row].keyNumber +
                     QLatin1Char(';') + users[row].name);
    if (users.empty())
        lines.append(EmptyListLine);
    const QString text = platform::JoinCrLf(lines);
    // The list is encoded as one text, so the problem names the characters but not the row.
    const std::optional<QByteArray> bytes = platform::EncodeWindows1251(text);
    if (!bytes)
        return {{}, TextOutside1251Problem(QStringLiteral("Списъкът"), text)};
    return {*bytes, {}};
}

UsersRead DecodeUsersCsv(const QByteArray& bytes) {
    const QStringList lines = platform::SplitLines(platform::DecodeText(bytes));
    if (lines.isEmpty())
        return {{}, {}, true};
    // Only a file of this one line is an empty list. Among other lines, ";;" is refused because
    // its key number is empty.
    if (lines == QStringList{EmptyListLine})
        return {};
    UserRows users;
    for (int line = 0; line < lines.size(); ++line) {
        const QString& text = lines[line];
        // Only the first two semicolons separate, so "3;12;A;B" gives key number 12 and the name
        // "A;B". The leading sequence number is not checked; the order of the lines decides the
        // place.
        const qsizetype first = text.indexOf(QLatin1Char(';'));
        const qsizetype second = first < 0 ? -1 : text.indexOf(QLatin1Char(';'), first + 1);
        if (second < 0)
            return {{},
                    CsvLineProblem(line, QStringLiteral("очакват се номер, номер на ключ и име, "
                                                        "разделени с „;“."))};
        const QString keyText = text.mid(first + 1, second - first - 1);
        const std::optional<int> keyNumber = KeyNumberValue(keyText);
        if (!keyNumber)
            return {{},
                    CsvLineProblem(line, QStringLiteral("номерът на ключа „") + keyText +
                                             QStringLiteral("“ не е цяло число."))};
        const QString name = text.mid(second + 1);
        const QString problem = TextOutside1251Problem(QStringLiteral("Името"), name);
        if (!problem.isEmpty())
            return {{}, CsvLineProblem(line, problem)};
        // The number is written back in plain form: " 07" becomes "7".
        users.push_back({QString::number(*keyNumber), name});
    }
    return {users, {}};
}

} // namespace zrt::keys
