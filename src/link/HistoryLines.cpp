/*
 * Builds the text of the history's lines by joining fixed tags with hex, numbers and, where a line
 * carries one, a stamp passed in by the caller. The builders keep no state. HistoryStamp does, in
 * thread-local variables, so two threads that stamp at once share none of it.
 */
#include "HistoryLines.h"

#include <QDateTime>
#include <QLocale>

namespace zrt::link {

namespace {

QString Hex(const std::string& hex) {
    return QString::fromLatin1(hex.data(), qsizetype(hex.size()));
}

QString Hex(const std::uint8_t* bytes, std::size_t n) {
    return Hex(protocol::BytesToHex(bytes, n));
}

} // namespace

QString HistoryStamp() {
    // One locale per thread: the communication thread stamps its lines while the main thread
    // stamps its own. The text changes once a second at most, so it is made once a second.
    thread_local const QLocale locale = QLocale::system();
    thread_local const QString format =
        locale.dateFormat(QLocale::ShortFormat) + u' ' + locale.timeFormat(QLocale::LongFormat);
    thread_local const bool showsFractions = format.contains(u'z');
    // No present-day second equals -1, so a thread's first call builds the text.
    thread_local qint64 stampedSecond = -1;
    thread_local QString stamp;
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 second = now.toSecsSinceEpoch();
    // A format with z shows milliseconds, so a text kept for the whole second would be stale; it
    // is then rebuilt on each call.
    if (second != stampedSecond || showsFractions) {
        stamp = locale.toString(now, format);
        stampedSecond = second;
    }
    return stamp;
}

// Pads the single digit to a pair such as "03" for ParseHexPair: 55A530 has 3 at character 4 and
// gives 2 × 3 + 1 = 7. The largest digit, F, gives 31. The array has no closing zero, hence the
// explicit length 2.
int ReplyCount(const std::string& replyHex) {
    const char digit[2] = {'0', replyHex.size() > 4 ? replyHex[4] : '0'};
    const std::optional<std::uint8_t> count = protocol::ParseHexPair(std::string_view(digit, 2));
    return 2 * (count ? int(*count) : 0) + 1;
}

QString InitObjectsLine(const QString& stamp) {
    return QStringLiteral("Receive       : ") + stamp + QStringLiteral(" :INitObjects");
}

QString CloseLine(const QString& stamp) {
    return QStringLiteral("Close       : ") + stamp + QStringLiteral(" :");
}

QString SendOutLine(const QString& stamp, int slot, const std::string& frameHex) {
    return QStringLiteral("SendOut      : ") + stamp + QStringLiteral(" :") +
           QString::number(slot) + u':' + Hex(frameHex);
}

// No blank separates the hex from the count: slot 7 with reply 55A530 ends in ":7:55A530Count:7".
QString ReceiveLine(const QString& stamp, int slot, const std::string& replyHex) {
    return QStringLiteral("Receive       : ") + stamp + QStringLiteral(" :") +
           QString::number(slot) + u':' + Hex(replyHex) + QStringLiteral("Count:") +
           QString::number(ReplyCount(replyHex));
}

QString LineByteLine(const QString& stamp, std::uint8_t byte) {
    return QStringLiteral("Received     : ") + stamp + QStringLiteral(" :    ") + Hex(&byte, 1);
}

QString DecodeLine(const QString& stamp, const std::string& replyHex) {
    return QStringLiteral("Decode        : ") + stamp + QStringLiteral(" :   ") + Hex(replyHex);
}

// Carries no stamp, so only its place among the other lines tells when it happened.
QString ErrorNumberLine(int errorNumber, std::uint8_t firstByte) {
    return QStringLiteral("ErrorNumber: ") + QString::number(errorNumber) + u':' +
           Hex(&firstByte, 1);
}

// Reads ten bytes whatever the error number is, so the caller must pass a buffer at least that
// long, even if fewer bytes arrived.
QString Read10Line(int errorNumber, const std::uint8_t* firstTen) {
    return QStringLiteral("Read10 ErrorNumber: ") + QString::number(errorNumber) + u':' +
           Hex(firstTen, 10);
}

QString ClearBufferLine(const QString& stamp, int slot, const std::string& replyHex) {
    // Five characters are the least that hold the count digit at character 4. A shorter text gives
    // the NOP line, without stamp or slot.
    if (replyHex.size() < 5) {
        return QStringLiteral("Clear buffer:NOP");
    }
    return QStringLiteral("Clear buffer: ") + stamp + QStringLiteral(" : :") +
           QString::number(slot) + u':' + Hex(replyHex) + QStringLiteral("Count:") +
           QString::number(ReplyCount(replyHex));
}

QString PingStartLine() {
    return QStringLiteral("Ping Start");
}

QString DetectLine(const QString& stamp) {
    return QStringLiteral("ZRTTYPE_DETECT       : ") + stamp + QStringLiteral(" :1");
}

QString DetectedLine(const QString& stamp, int syncIndex) {
    return QStringLiteral("ZRTTYPE_DETECTED       : ") + stamp + QStringLiteral(" :") +
           QString::number(syncIndex);
}

QString DetectBufferLine(const std::uint8_t* firstThree) {
    return QStringLiteral("BUFFER:") + Hex(firstThree, 3);
}

// The fixed -1 stands where other lines print the slot, matching what Submit returns when it has
// no row to give.
QString RefusedLine(const QString& stamp, const protocol::Bytes& frame, const QString& reason) {
    return QStringLiteral("Refused      : ") + stamp + QStringLiteral(" :-1:") +
           Hex(protocol::BytesToHex(frame)) + QStringLiteral(" :") + reason;
}

QString LineLostLine(const QString& stamp, const QString& reason) {
    return QStringLiteral("Line lost    : ") + stamp + QStringLiteral(" :") + reason;
}

QString UnreadableReplyLine(const QString& stamp, int slot, const std::string& replyHex,
                            int bytesWanted) {
    return QStringLiteral("Unreadable   : ") + stamp + QStringLiteral(" :") +
           QString::number(slot) + u':' + Hex(replyHex) + QStringLiteral("Wanted:") +
           QString::number(bytesWanted);
}

} // namespace zrt::link
