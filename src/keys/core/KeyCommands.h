// The key table commands as the keys window and its operations send them, and what their replies
// and the window's texts are made of: payloads, the status table, captions, confirmations and
// notices. Pure functions, so that the window and a command-line tool say the same.
#pragma once

#include "protocol/CommandCodes.h"
#include "protocol/FrameCodec.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zrt::keys {

namespace command {
using protocol::command::EnrolAtPosition;
using protocol::command::EnrolMasterKey;
using protocol::command::EnrolNewKey;
using protocol::command::EraseAllKeys;
using protocol::command::EraseKey;
using protocol::command::IdentifyPresentedKey;
using protocol::command::ReadKeyCounts;
using protocol::command::ReadKeyPosition;
using protocol::command::SetKeyStatus;
} // namespace command

// Key index (key number - 1) in two bytes, high byte first, then `last` (00, or a status).
protocol::Bytes KeyPayload(int keyNumber, std::uint8_t last = 0x00);

// A status the user can choose, in the order of the status list.
struct KeyStatusChoice {
    std::uint8_t statusByte;
    const char* shown;    // the status text and the list item
    const char* verb;     // the button caption before the key number
    const char* question; // the confirmation after the line break
    const char* done;     // the notice after "Ключ № " N
};

inline constexpr std::array<KeyStatusChoice, 5> KeyStatusChoices{{
    {0xA0, "Активен", "Активирай ключ № ", "да бъде Активиран?", " е Активиран!"},
    {0x80, "Забранен", "Деактивирай ключ № ", "да бъде Деактивиран?", " е Деактивиран!"},
    {0x00, "Свободен", "Освободи ключ № ", "да бъде Освободен?", " е Освободен!"},
    {0xC0, "Забранен от вън", "Забрани от вън ключ № ", "да бъде Забранен от вън?",
     " е Забранен от вън!"},
    {0xE0, "Забранен от вътре", "Забрани от вътре ключ № ", "да бъде Забранен от вътре?",
     " е Забранен от вътре!"},
}};

// The status text of a status byte: by its high nibble, "Не установен" for any other.
QString KeyStatusText(std::uint8_t statusByte);
// The key type as two upper-case hexadecimal digits.
QString KeyTypeText(std::uint8_t type);

struct KeyCounts {
    int total = 0;
    int active = 0;
};
// 57: total (bytes 0-1) and active (bytes 2-3).
std::optional<KeyCounts> DecodeKeyCounts(const std::string& replyHex);

struct KeyPosition {
    int keyNumber = 0; // 6E only: the key index + 1
    std::uint8_t type = 0;
    std::uint8_t status = 0;
};
// 6D: type (byte 2) and status (byte 3); 6E: also the key index (bytes 0-1).
std::optional<KeyPosition> DecodeKeyPosition(const std::string& replyHex);

// --- Texts ------------------------------------------------------------------------------
// Line feed then carriage return, as the confirmations break their lines.
inline constexpr char16_t LineBreak[] = u"\n\r";

QString CheckCaption(int keyNumber);   // SpeedButton2
QString EraseCaption(int keyNumber);   // SpeedButton3
QString ReplaceCaption(int keyNumber); // SpeedButton4
QString WriteCaption(int keyNumber);   // SpeedButton7
// SpeedButton5: the verb of the chosen status and N; "Промени" when none is chosen.
QString StatusCaption(int choice, int keyNumber);
QString RangeCaption();    // SpeedButton12
QString AddKeyCaption();   // SpeedButton6
QString EraseAllCaption(); // SpeedButton8
QString MasterCaption();   // SpeedButton10

QString EraseQuestion(int keyNumber);
QString EraseRangeQuestion(int first, int last);
QString ReplaceQuestion(int keyNumber);
QString StatusQuestion(int choice, int keyNumber);
QString WriteQuestion(int keyNumber);
QString AddQuestion();
QString EraseAllQuestion();
QString CheckQuestion();
QString MasterQuestion();

QString ErasedNotice(int keyNumber);
QString RangeErasedNotice(int first, int last);
QString StatusNotice(int choice, int keyNumber);
QString TouchNewKeyNotice();
QString AllErasedNotice();
QString TouchMasterKeyNotice();
// The end of a range set below its start.
QString RangeBackwardsMessage(int first, int last);
// The link refused a command; `reason` says why.
QString CommandRefusedMessage(const QString& reason);
// A range erase whose erase of key `next` the link refused: the keys before it are erased.
QString RangeStoppedMessage(int first, int last, int next, const QString& reason);
// A range erase whose erase of key `next` the link got no confirmation of (no reply, or the
// connection lost): the keys before it are erased, and that one may be.
QString RangeCutMessage(int first, int last, int next);

} // namespace zrt::keys
