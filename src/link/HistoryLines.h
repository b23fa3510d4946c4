// The lines of the communication history, each a fixed tag, the local date and time and the
// data. The communication thread builds its lines at the moment of the event, so every builder
// takes the time stamp as text.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "FrameCodec.h"

namespace zrt::link {

// The current local date and time: the system's short date format and long time format,
// separated by a blank. Safe to call on any thread.
QString HistoryStamp();

QString InitObjectsLine(const QString& stamp);
QString CloseLine(const QString& stamp);
QString SendOutLine(const QString& stamp, int slot, const std::string& frameHex);
// After a reply header, a reply's data or a ping echo: the reply hex and the count its header
// announces.
QString ReceiveLine(const QString& stamp, int slot, const std::string& replyHex);
// A byte other than the idle byte F0 seen on an IButton line.
QString LineByteLine(const QString& stamp, std::uint8_t byte);
QString DecodeLine(const QString& stamp, const std::string& replyHex);
QString ErrorNumberLine(int errorNumber, std::uint8_t firstByte);
QString Read10Line(int errorNumber, const std::uint8_t* firstTen);
QString ClearBufferLine(const QString& stamp, int slot, const std::string& replyHex);
QString PingStartLine();
QString DetectLine(const QString& stamp);
QString DetectedLine(const QString& stamp, int syncIndex);
QString DetectBufferLine(const std::uint8_t* firstThree);

// Lines of ours for what the link refuses or loses: a command that found no connection, a full
// table or a frame too long, and a line whose device went away.
QString RefusedLine(const QString& stamp, const protocol::Bytes& frame, const QString& reason);
QString LineLostLine(const QString& stamp, const QString& reason);
QString UnreadableReplyLine(const QString& stamp, int slot, const std::string& replyHex,
                            int bytesWanted);

// Count = 2 × the hex digit at character 4 of a reply hex + 1: the bytes that follow a reply
// header. 1 when the text has no such digit.
int ReplyCount(const std::string& replyHex);

} // namespace zrt::link
