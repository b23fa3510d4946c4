/*
 * Works out what was done to the controller by following the lines of the communication history.
 * VisitLog remembers the last frame sent, and when its reply is decoded DoneText puts the frame
 * into words; an error line drops the frame, so a failed command is not listed. The value read
 * from register 04 is carried over to the next exchange, because a service request shows only in
 * the bits it adds. All this rests on the wording of the history lines.
 */
#include "visit/core/VisitLog.h"

#include "config/core/MaintenanceValues.h"
#include "keys/core/KeyCommands.h"
#include "link/core/CommHistory.h"
#include "link/core/ReplyDecoder.h"
#include "protocol/FrameCodec.h"

namespace zrt::visit {

namespace {

// Command bytes, compared with the byte at offset 3 of a sent frame.
constexpr std::uint8_t WriteClock = 0xF9;
constexpr std::uint8_t ReadRegisters = 0x02;
constexpr std::uint8_t WriteRegister = 0xF2;
constexpr std::uint8_t Register04 = 0x04;
constexpr std::uint8_t ServiceBits = 0xE0;

// The hex data at the end of a history line.
std::string HexAtEnd(const QString& line) {
    // Without a colon lastIndexOf gives -1, and the whole line is taken.
    const QString tail = line.mid(line.lastIndexOf(u':') + 1).trimmed();
    return tail.toLatin1().toStdString();
}

// High byte first, then 1 added because the frame counts keys from 0: bytes 01 05 give key 262. A
// frame too short gives 0, which no real key number can be.
int KeyNumberAt(const protocol::Bytes& frame, std::size_t at) {
    return frame.size() > at + 1 ? frame[at] * 256 + frame[at + 1] + 1 : 0;
}

// The bytes are plain numbers and not decimal digits, so 0x18 gives the year 2024. Byte 7 is
// passed over, and a frame under 11 bytes gives no text.
QString ClockText(const protocol::Bytes& f) {
    if (f.size() < 11)
        return {};
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(f[4] + 2000)
        .arg(f[5], 2, 10, QLatin1Char('0'))
        .arg(f[6], 2, 10, QLatin1Char('0'))
        .arg(f[8], 2, 10, QLatin1Char('0'))
        .arg(f[9], 2, 10, QLatin1Char('0'))
        .arg(f[10], 2, 10, QLatin1Char('0'));
}

} // namespace

std::optional<QString> DoneText(const std::string& frameHex,
                                std::optional<std::uint8_t> registerRead04) {
    const std::optional<protocol::Bytes> frame = protocol::HexToBytes(frameHex);
    // Four bytes are the least that let the command at offset 3 be read.
    if (!frame || frame->size() < 4)
        return std::nullopt;
    const protocol::Bytes& f = *frame;
    switch (f[3]) {
    case WriteClock:
        return QStringLiteral("Часовникът е сверен на ") + ClockText(f);
    case keys::command::EnrolNewKey:
        return QStringLiteral("Поръчан запис на нов ключ");
    case keys::command::EnrolAtPosition:
        return QStringLiteral("Поръчан запис на ключ № %1").arg(KeyNumberAt(f, 4));
    case keys::command::EnrolMasterKey:
        return QStringLiteral("Поръчан запис на мастер ключ");
    case keys::command::EraseKey:
        return QStringLiteral("Изтрит ключ № %1").arg(KeyNumberAt(f, 4));
    case keys::command::SetKeyStatus:
        return QStringLiteral("Сменен статус на ключ № %1").arg(KeyNumberAt(f, 4));
    case keys::command::EraseAllKeys:
        return QStringLiteral("Изтрити всички ключове");
    case WriteRegister: {
        // Without the value read just before, added bits cannot be told from bits that were
        // already set, so such a write is not reported.
        if (f.size() < 6 || f[4] != Register04 || !registerRead04)
            return std::nullopt;
        // Keeps the service bits that are set now and were clear before: 0x21 read and 0x61
        // written leave 0x40.
        const std::uint8_t added = f[5] & ServiceBits & static_cast<std::uint8_t>(~*registerRead04);
        const std::optional<config::ServiceRequest> request = config::ServiceRequestFor(added);
        if (!request)
            return std::nullopt;
        return QStringLiteral("Заявка за сервиз: ") + QString::fromUtf8(request->button).trimmed();
    }
    default:
        return std::nullopt;
    }
}

VisitLog::VisitLog(link::CommHistory& history, QObject* parent)
    : QObject(parent), history_(history) {
    // Takes only the newest line, so each signal must stand for one appended line. The history is
    // held by reference and must outlive the log.
    connect(&history_, &link::CommHistory::Appended, this,
            [this] { Take(history_.Line(history_.Count() - 1)); });
}

void VisitLog::Take(const QString& line) {
    // This line starts the log afresh: the list, the pending frame and the register value all go.
    if (line.endsWith(QStringLiteral(":INitObjects"))) {
        done_.clear();
        sent_.clear();
        register04_.reset();
    } else if (line.startsWith(QStringLiteral("SendOut"))) {
        sent_ = HexAtEnd(line);
    } else if (line.startsWith(QStringLiteral("Decode")) && !sent_.empty()) {
        // Needs a pending frame, which is cleared below, so a second Decode line for the same
        // command adds nothing.
        const std::string reply = HexAtEnd(line);
        // Must come before the reset below, since DoneText needs the register value left by the
        // previous exchange.
        if (const auto text = DoneText(sent_, register04_))
            done_.push_back({QDateTime::currentDateTime(), *text});
        // A service request reads register 04 right before it writes it back.
        const auto frame = protocol::HexToBytes(sent_);
        const auto key = frame ? link::RouteKeyOfFrame(*frame) : std::nullopt;
        // The value lasts for one exchange only: any other command in between forgets it, so a
        // later write is not compared with an old reading.
        register04_.reset();
        if (key && key->command == ReadRegisters && key->selector == Register04)
            register04_ = protocol::ReplyDataByte(reply, 0);
        sent_.clear();
    } else if (line.startsWith(QStringLiteral("ErrorNumber"))) {
        sent_.clear();
        register04_.reset();
    }
}

} // namespace zrt::visit
