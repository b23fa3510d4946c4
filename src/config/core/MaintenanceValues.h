// What the maintenance window reads and shows, as data and pure functions: the 32 steps of its
// read (register, step counter before and after the reply, what the reply makes of which edit),
// the date check, and the texts of the three service requests.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace zrt::config {

// The 23 edits: criteria 1 to 10, then counters 1 to 13.
inline constexpr int CriteriaCount = 10;
inline constexpr int CountersCount = 13;
inline constexpr int MaintenanceFieldCount = CriteriaCount + CountersCount;
inline constexpr std::array<const char*, MaintenanceFieldCount> MaintenanceFieldNames{
    "Edit1",  "Edit2",  "Edit3",  "Edit4",  "Edit5",  "Edit6",  "Edit7",  "Edit8",
    "Edit9",  "Edit21", "Edit10", "Edit11", "Edit12", "Edit13", "Edit14", "Edit15",
    "Edit16", "Edit17", "Edit18", "Edit19", "Edit20", "Edit23", "Edit26"};
constexpr int CriterionField(int row) {
    return row - 1;
}
constexpr int CounterField(int row) {
    return CriteriaCount + row - 1;
}

// The captions of the criteria and counter rows, as the window and the command-line tool
// name them.
inline constexpr std::array<const char*, CriteriaCount> CriterionCaptions{
    "Време до напомняне за смяната на акумулатор /в дни/",
    "Време до напомняне за профилактика на системата /в дни/",
    "Време до спиране на системата ако не се направи профилактика на  системата /в дни/",
    "Брой цикли при които да напомни за профилактика на",
    "Брой цикли при които да спре системата ако не се направи профилактика на ",
    "Брой последователни цикли с проблем - да напомни за профилактика на  системата",
    "Брой последователни цикли с проблем - при които да спре за профилактика на  системата",
    "Общ Брой цикли с проблем - да напомни за профилактика на  системата",
    "Общ Брой цикли с проблем - при които да спре за профилактика на  системата",
    "Максимален Брой Цикли - При достигане основен преглед и профилактика",
};

inline constexpr std::array<const char*, CountersCount> CounterCaptions{
    "Брой цикли опити - отключване ",
    "Брой цикли успешни - отключване",
    "Брой цикли с проблеми  - отключване",
    "Брой последователни цикли с проблеми - отключване",
    "Максимален Брой последователни цикли с проблеми - отключване",
    "Брой цикли опити - заключване ",
    "Брой цикли успешни - заключване",
    "Брой цикли с проблеми  - заключване",
    "Брой последователни цикли с проблеми - заключване ",
    "Максимален Брой последователни цикли с проблеми - заключване",
    "Година-Месец-Дата на монтажa",
    "Година-Месец-Дата на смяна на акумулатора.",
    "Година-Месец-Дата на сервизен преглед на бравата .",
};

// What a reply makes of its edit; d0 and d1 are reply data bytes 0 and 1.
enum class MaintenanceUpdate {
    Days,        // d0 x 15
    Cycles,      // (d0 x 256 + d1) x 256
    Byte,        // d0
    Word,        // d0 x 256 + d1
    AddByte,     // its number + d0
    Year,        // d0 + 2000
    DatePart,    // its text + "-" + d0
    LastDatePart // its text + "-" + d0, then the date check
};

struct MaintenanceStep {
    std::uint8_t reg;
    int before;
    int after;
    MaintenanceUpdate update;
    int field;
};

inline constexpr int MaintenanceChainStart = 15;
inline constexpr int CountersReadStart = 28;
// The step whose completion action starts the counters read (ReadAction9, index 8).
inline constexpr int CountersReadStep = 8;

using MU = MaintenanceUpdate;
inline constexpr std::array<MaintenanceStep, 32> MaintenanceSteps{{
    {0x10, 15, 16, MU::Days, CriterionField(1)},
    {0x11, 16, 17, MU::Days, CriterionField(2)},
    {0x12, 17, 18, MU::Days, CriterionField(3)},
    {0x13, 18, 20, MU::Cycles, CriterionField(4)},
    {0x15, 20, 22, MU::Cycles, CriterionField(5)},
    {0x17, 22, 23, MU::Byte, CriterionField(6)},
    {0x18, 23, 24, MU::Byte, CriterionField(7)},
    {0x19, 24, 26, MU::Word, CriterionField(8)},
    {0x1B, 26, 28, MU::Word, CriterionField(9)},
    {0x1D, 28, 30, MU::Cycles, CounterField(1)},
    {0x1F, 30, 31, MU::AddByte, CounterField(1)},
    {0x20, 31, 33, MU::Cycles, CounterField(2)},
    {0x22, 33, 34, MU::AddByte, CounterField(2)},
    {0x23, 34, 36, MU::Word, CounterField(3)},
    {0x25, 36, 37, MU::Byte, CounterField(4)},
    {0x26, 37, 38, MU::Byte, CounterField(5)},
    {0x27, 38, 40, MU::Cycles, CounterField(6)},
    {0x29, 40, 41, MU::AddByte, CounterField(6)},
    {0x2A, 41, 43, MU::Cycles, CounterField(7)},
    {0x2C, 43, 44, MU::AddByte, CounterField(7)},
    {0x2D, 44, 46, MU::Word, CounterField(8)},
    {0x2F, 46, 47, MU::Byte, CounterField(9)},
    {0x30, 47, 54, MU::Byte, CounterField(10)},
    {0x37, 54, 55, MU::Year, CounterField(11)},
    {0x38, 55, 56, MU::DatePart, CounterField(11)},
    {0x39, 56, 57, MU::LastDatePart, CounterField(11)},
    {0x3A, 57, 58, MU::Year, CounterField(12)},
    {0x3B, 58, 59, MU::DatePart, CounterField(12)},
    {0x3C, 59, 60, MU::LastDatePart, CounterField(12)},
    {0x3D, 60, 61, MU::Year, CounterField(13)},
    {0x3E, 61, 62, MU::DatePart, CounterField(13)},
    {0x3F, 62, 63, MU::LastDatePart, CounterField(13)},
}};

// Reply data bytes a step's update reads.
int MaintenanceReplyBytes(MaintenanceUpdate update);

// The edit's new text after a reply with data bytes d0 and d1.
QString UpdatedField(MaintenanceUpdate update, const QString& text, std::uint8_t d0,
                     std::uint8_t d1);

// Criterion 10 from the reply to command 23.
QString MaxCyclesText(std::uint8_t d0, std::uint8_t d1);

// The text unchanged when "year-month-day" is a valid date, else "Грешна".
QString ChekDate(const QString& text);

// The three service requests: the bit of register 04, the question, the notice and the caption
// of the button that sends it.
struct ServiceRequest {
    std::uint8_t flag;
    const char* question;
    const char* notice;
    const char* button;
};
inline constexpr std::uint8_t ClearErrorsFlag = 0x20;
inline constexpr std::uint8_t BatteryChangedFlag = 0x40;
inline constexpr std::uint8_t MaintenanceDoneFlag = 0x80;
// The request for a flag; nothing for any other value.
std::optional<ServiceRequest> ServiceRequestFor(std::uint8_t flag);

} // namespace zrt::config
