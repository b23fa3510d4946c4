// The texts of the event codes: the group ("Събитие група") and the event itself ("Събитие"),
// exactly as the controller's documentation words them, double spaces included.
#pragma once

#include <QString>
#include <cstdint>

namespace zrt::events {

// Where a record was found: the first record of a reply to 31 words code 35 with one space, every
// other record with two.
enum class RecordPlace { FirstOfNewEvents, Other };

QString EventGroupText(std::uint8_t code);
QString EventText(std::uint8_t code, RecordPlace place = RecordPlace::Other);

} // namespace zrt::events
