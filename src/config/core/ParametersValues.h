// What the parameters window shows and writes, as pure functions: the register encodings of the
// timings, the check of an entry before it is written, the key position that fits the keys in
// use, and the status texts.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace zrt::config {

enum class ParametersStatus { NotRead, Changed, Read, Written, NotWritten };

// "Параметри:Не прочетени" and the others.
QString ParametersStatusText(ParametersStatus status);

// The values the window shows, as the user may have typed them.
struct ParametersEntries {
    QString doorOpenTime = QStringLiteral("60"); // DBEditEh2, seconds
    QString buzzerTime = QStringLiteral("10");   // DBEditEh1, seconds
    QString relockTime = QStringLiteral("60");   // Edit1, seconds
    bool unlockButton = false;                   // DBCheckBoxEh28
    int keyPosition = -1;                        // ComboBox1, -1 for none selected
    std::uint16_t events = 0;                    // CheckBox1..CheckBox16: bit k is event k + 1

    bool operator==(const ParametersEntries&) const = default;
};

inline constexpr int EventCount = 16;

// The captions the window gives its entries; the command-line tool names them so as well.
inline constexpr char DoorOpenTimeCaption[] = "Максимално време за  отворена врата (5-1250 сек.)";
inline constexpr char BuzzerTimeCaption[] = "Време за свирене на Зумера (1 - 250 сек.)";
inline constexpr char RelockTimeCaption[] = "Време за презаключване (1-250 сек.)";
inline constexpr char UnlockButtonCaption[] = "Бутон Отключване";
inline constexpr char KeyPositionCaption[] = "Позиция на ключовете";
inline constexpr char EventsCaption[] = "Събития за Памет";
// "Събитие 01" … "Събитие 16": the box of event kind k (1 to 16).
QString EventCaption(int k);
inline constexpr std::uint8_t UnlockButtonOn = 0xA5;

// Register 07 in units of 5 s; 0 stands for 256 units.
int DoorOpenSecondsOfRegister(std::uint8_t value);
// Registers 08 and 0A in seconds; 0 stands for 256.
int SecondsOfRegister(std::uint8_t value);

// The register value of an entry, or nothing with the problem message that names the field and
// its range. A door-open time is rounded to the nearest 5 s.
struct EntryValue {
    std::optional<std::uint8_t> value;
    QString problem;
};
EntryValue DoorOpenTimeValue(const QString& entry);
EntryValue BuzzerTimeValue(const QString& entry);
EntryValue RelockTimeValue(const QString& entry);
// Register 01 for `keyPosition`: a position of the list (its index), or the controller's own
// position, which the list does not hold and the window writes back as it was read.
EntryValue KeyPositionValue(int keyPosition, int positionCount,
                            std::optional<std::uint8_t> controllersOwn = std::nullopt);

// The seconds a door-open entry that DoorOpenTimeValue accepts leaves in the register: the
// entry, rounded to the 5 s steps the register holds.
int DoorOpenSecondsWritten(const QString& entry);

// The item that stands for a key position the list does not hold: "Позиция на контролера (06)".
QString ControllersKeyPositionText(std::uint8_t value);

// The key position that fits `usedKeys`: the smallest k with 16 * 2^k >= usedKeys (999 counts as
// 1024); -1 when the list has no such entry.
int KeyPositionForUsedKeys(int usedKeys, int positionCount);

} // namespace zrt::config
