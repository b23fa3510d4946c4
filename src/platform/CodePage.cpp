/*
 * Converts between text and the bytes of Windows-1251 files, and splits or joins their lines.
 * Reading settles the encoding in order: byte order mark, then valid UTF-8, then Windows-1251.
 * Writing reports failure as an empty optional, and a separate function lists the characters
 * responsible.
 */
#include "platform/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

namespace zrt::platform {

namespace {

constexpr char Windows1251[] = "windows-1251";

bool HasNonAscii(const QByteArray& bytes) {
    for (char byte : bytes)
        if (static_cast<unsigned char>(byte) > 0x7F)
            return true;
    return false;
}

} // namespace

bool IsUtf8Copy(const QByteArray& bytes) {
    // Pure ASCII decodes the same either way, so it needs no UTF-8 check.
    if (!HasNonAscii(bytes))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder runs when its result is taken as text.
    const QString text = utf8.decode(bytes);
    return !utf8.hasError() && !text.isEmpty();
}

QString DecodeText(const QByteArray& bytes) {
    static const QByteArray bom("\xEF\xBB\xBF");
    // The mark alone decides: what follows it is not checked for validity.
    if (bytes.startsWith(bom))
        return QString::fromUtf8(bytes.mid(bom.size()));
    if (IsUtf8Copy(bytes))
        return QString::fromUtf8(bytes);
    QStringDecoder windows(Windows1251);
    return windows.decode(bytes);
}

QString CharactersOutside1251(const QString& text) {
    QString outside;
    for (qsizetype i = 0; i < text.size();) {
        // A character beyond the basic plane takes two UTF-16 units and must be tested as a pair;
        // half of one cannot be encoded.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length;
        if (outside.contains(character))
            continue;
        // A new encoder for each character, because the error flag stays set and would condemn the
        // characters after it.
        QStringEncoder encoder(Windows1251);
        const QByteArray encoded = encoder.encode(character);
        if (encoder.hasError() || encoded.isEmpty())
            outside += character;
    }
    return outside;
}

std::optional<QByteArray> EncodeWindows1251(const QString& text) {
    QStringEncoder encoder(Windows1251);
    // The conversion runs when the result becomes a QByteArray, so the error flag means something
    // only after this line.
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

QString JoinCrLf(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return text;
}

QStringList SplitLines(const QString& text) {
    QString unified = text;
    // CR LF goes first; replacing CR first would turn "a\r\nb" into three lines, with an empty one
    // in the middle.
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = unified.split(QLatin1Char('\n'));
    // Drops the empty piece after the final line end, and just that one: "a\n\n" gives "a" and an
    // empty line. An empty text gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace zrt::platform
