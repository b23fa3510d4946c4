// The lines of the communication history, each a fixed tag, the local date and time and the
// data. A line keeps its moment as a number and becomes text only when it is shown or saved:
// turning a moment into local date and time costs more than the rest of an exchange's lines,
// and most lines are never looked at.
#pragma once

#include <QString>
#include <cstdint>
#include <limits>
#include <string>

#include "protocol/FrameCodec.h"

namespace zrt::link {

// A moment of the history: milliseconds since the epoch.
using HistoryTime = qint64;

// Now, without a look at the time zone. Safe to call on any thread.
HistoryTime HistoryNow();
// The local date and time of `time`: the system's short date format and long time format,
// separated by a blank. Safe to call on any thread.
QString StampText(HistoryTime time);
// StampText(HistoryNow()), for lines made as text.
QString HistoryStamp();

// One line of the history: the text before the stamp, the moment, the text after it. A line
// without a stamp has only its text (`before`).
struct HistoryLine {
    static constexpr HistoryTime NoStamp = std::numeric_limits<HistoryTime>::min();

    HistoryLine() = default;
    // A line without a stamp.
    HistoryLine(QString text) : before(std::move(text)) {}
    HistoryLine(QString tag, HistoryTime at, QString rest)
        : before(std::move(tag)), time(at), after(std::move(rest)) {}

    bool Stamped() const { return time != NoStamp; }
    QString Text() const;

    QString before;
    HistoryTime time = NoStamp;
    QString after;
};

HistoryLine InitObjectsLine(HistoryTime at);
HistoryLine CloseLine(HistoryTime at);
HistoryLine SendOutLine(HistoryTime at, int slot, const std::string& frameHex);
// After a reply header, a reply's data or a ping echo: the reply hex and the count its header
// announces.
HistoryLine ReceiveLine(HistoryTime at, int slot, const std::string& replyHex);
// A byte other than the idle byte F0 seen on an IButton line.
HistoryLine LineByteLine(HistoryTime at, std::uint8_t byte);
HistoryLine DecodeLine(HistoryTime at, const std::string& replyHex);
QString ErrorNumberLine(int errorNumber, std::uint8_t firstByte);
QString Read10Line(int errorNumber, const std::uint8_t* firstTen);
HistoryLine ClearBufferLine(HistoryTime at, int slot, const std::string& replyHex);
QString PingStartLine();
HistoryLine DetectLine(HistoryTime at);
HistoryLine DetectedLine(HistoryTime at, int syncIndex);
QString DetectBufferLine(const std::uint8_t* firstThree);

// Lines of ours for what the link refuses or loses: a command that found no connection, a full
// table or a frame too long, and a line whose device went away.
HistoryLine RefusedLine(HistoryTime at, const protocol::Bytes& frame, const QString& reason);
HistoryLine LineLostLine(HistoryTime at, const QString& reason);
HistoryLine UnreadableReplyLine(HistoryTime at, int slot, const std::string& replyHex,
                                int bytesWanted);

// Count = 2 × the hex digit at character 4 of a reply hex + 1: the bytes that follow a reply
// header. 1 when the text has no such digit.
int ReplyCount(const std::string& replyHex);

} // namespace zrt::link
