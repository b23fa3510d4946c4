/*
 * Builds the texts of the communication history. The builders put a tag, a moment and the data
 * into a HistoryLine without formatting the moment; Text() later joins them and gets the date and
 * time from StampText, which keeps its last result per thread. Builders that return a plain
 * QString make lines without a stamp. Frames and replies appear as hex text, and the count shown
 * after a reply is worked out from its header by ReplyCount.
 */
#include "link/core/HistoryLines.h"

#include <QDateTime>
#include <QLocale>
#include <limits>

namespace zrt::link {

namespace {

QString Hex(const std::string& hex) {
    return QString::fromLatin1(hex.data(), qsizetype(hex.size()));
}

QString Hex(const std::uint8_t* bytes, std::size_t n) {
    return Hex(protocol::BytesToHex(bytes, n));
}

// The second that holds `time`, also before the epoch.
HistoryTime FloorSecond(HistoryTime time) {
    constexpr HistoryTime MsPerSecond = 1000;
    const HistoryTime second = time / MsPerSecond;
    // Division rounds toward zero, so a negative remainder needs one step down: -1 ms gives 0 and
    // becomes second -1, while -1000 ms has no remainder and stays -1.
    return time % MsPerSecond < 0 ? second - 1 : second;
}

} // namespace

HistoryTime HistoryNow() {
    return QDateTime::currentMSecsSinceEpoch();
}

QString StampText(HistoryTime time) {
    // One locale per thread: the window and the save run on the main thread, zrt's trace may
    // run elsewhere. Lines come in runs of the same second, so the text is made once a second.
    thread_local const QLocale locale = QLocale::system();
    // Read once per thread, so a later change of the system's formats does not reach a thread that
    // has already made a stamp.
    thread_local const QString format =
        locale.dateFormat(QLocale::ShortFormat) + u' ' + locale.timeFormat(QLocale::LongFormat);
    // With milliseconds in the format, two moments of one second have different texts, so the kept
    // text may serve only the same millisecond.
    thread_local const bool showsFractions = format.contains(u'z');
    // The start value equals NoStamp, which Text() never passes on, so the first stamped line
    // cannot match it and show the still empty text.
    thread_local HistoryTime stampedUnit = std::numeric_limits<HistoryTime>::min();
    thread_local QString stamp;
    const HistoryTime unit = showsFractions ? time : FloorSecond(time);
    if (unit != stampedUnit) {
        stamp = locale.toString(QDateTime::fromMSecsSinceEpoch(time), format);
        stampedUnit = unit;
    }
    return stamp;
}

QString HistoryStamp() {
    return StampText(HistoryNow());
}

QString HistoryLine::Text() const {
    // NoStamp must not reach StampText, which would format it as a real date.
    if (!Stamped()) {
        return before;
    }
    return before + StampText(time) + after;
}

int ReplyCount(const std::string& replyHex) {
    // The leading '0' turns the single digit into a pair that ParseHexPair can read. A text of
    // four characters or fewer counts as digit 0.
    const char digit[2] = {'0', replyHex.size() > 4 ? replyHex[4] : '0'};
    const std::optional<std::uint8_t> count = protocol::ParseHexPair(std::string_view(digit, 2));
    // A digit 3 gives 2 × 3 + 1 = 7: six data bytes and the closing sum byte. A character that is
    // no hex digit gives 1.
    return 2 * (count ? int(*count) : 0) + 1;
}

HistoryLine InitObjectsLine(HistoryTime at) {
    return {QStringLiteral("Receive       : "), at, QStringLiteral(" :INitObjects")};
}

HistoryLine CloseLine(HistoryTime at) {
    return {QStringLiteral("Close       : "), at, QStringLiteral(" :")};
}

HistoryLine SendOutLine(HistoryTime at, int slot, const std::string& frameHex) {
    return {QStringLiteral("SendOut      : "), at,
            QStringLiteral(" :") + QString::number(slot) + u':' + Hex(frameHex)};
}

// For slot 12 and a header digit of 3, the text after the stamp is " :12:", the hex, then
// "Count:7" with no blank between.
HistoryLine ReceiveLine(HistoryTime at, int slot, const std::string& replyHex) {
    return {QStringLiteral("Receive       : "), at,
            QStringLiteral(" :") + QString::number(slot) + u':' + Hex(replyHex) +
                QStringLiteral("Count:") + QString::number(ReplyCount(replyHex))};
}

HistoryLine LineByteLine(HistoryTime at, std::uint8_t byte) {
    return {QStringLiteral("Received     : "), at, QStringLiteral(" :    ") + Hex(&byte, 1)};
}

HistoryLine DecodeLine(HistoryTime at, const std::string& replyHex) {
    return {QStringLiteral("Decode        : "), at, QStringLiteral(" :   ") + Hex(replyHex)};
}

QString ErrorNumberLine(int errorNumber, std::uint8_t firstByte) {
    return QStringLiteral("ErrorNumber: ") + QString::number(errorNumber) + u':' +
           Hex(&firstByte, 1);
}

// Ten bytes are read from `firstTen` whatever the exchange received, so the buffer must hold at
// least that many.
QString Read10Line(int errorNumber, const std::uint8_t* firstTen) {
    return QStringLiteral("Read10 ErrorNumber: ") + QString::number(errorNumber) + u':' +
           Hex(firstTen, 10);
}

HistoryLine ClearBufferLine(HistoryTime at, int slot, const std::string& replyHex) {
    // Below five characters the digit that ReplyCount needs is absent, so the line says NOP and
    // carries no stamp, slot or count.
    if (replyHex.size() < 5) {
        return QStringLiteral("Clear buffer:NOP");
    }
    return {QStringLiteral("Clear buffer: "), at,
            QStringLiteral(" : :") + QString::number(slot) + u':' + Hex(replyHex) +
                QStringLiteral("Count:") + QString::number(ReplyCount(replyHex))};
}

QString PingStartLine() {
    return QStringLiteral("Ping Start");
}

HistoryLine DetectLine(HistoryTime at) {
    return {QStringLiteral("ZRTTYPE_DETECT       : "), at, QStringLiteral(" :1")};
}

HistoryLine DetectedLine(HistoryTime at, int syncIndex) {
    return {QStringLiteral("ZRTTYPE_DETECTED       : "), at,
            QStringLiteral(" :") + QString::number(syncIndex)};
}

// Reads three bytes without a length check; the caller's buffer must hold them.
QString DetectBufferLine(const std::uint8_t* firstThree) {
    return QStringLiteral("BUFFER:") + Hex(firstThree, 3);
}

// The -1 stands where other lines show the slot, as a refused command has no row; it is also what
// CommandSlots::Submit returns when the table is full.
HistoryLine RefusedLine(HistoryTime at, const protocol::Bytes& frame, const QString& reason) {
    return {QStringLiteral("Refused      : "), at,
            QStringLiteral(" :-1:") + Hex(protocol::BytesToHex(frame)) + QStringLiteral(" :") +
                reason};
}

HistoryLine LineLostLine(HistoryTime at, const QString& reason) {
    return {QStringLiteral("Line lost    : "), at, QStringLiteral(" :") + reason};
}

// `bytesWanted` counts data bytes, while the hex before it shows the whole reply text, so the two
// lengths do not compare directly.
HistoryLine UnreadableReplyLine(HistoryTime at, int slot, const std::string& replyHex,
                                int bytesWanted) {
    return {QStringLiteral("Unreadable   : "), at,
            QStringLiteral(" :") + QString::number(slot) + u':' + Hex(replyHex) +
                QStringLiteral("Wanted:") + QString::number(bytesWanted)};
}

} // namespace zrt::link
