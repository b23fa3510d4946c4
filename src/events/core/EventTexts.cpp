/*
 * Translates an event code into the Bulgarian texts of its group and of the event. Both public
 * functions look the code up through Find in one constant table and fall back to a "not decoded"
 * wording when it is absent, so an unknown code still gives text for both cells. EventText also
 * treats one code specially, depending on where the record was found.
 */
#include "events/core/EventTexts.h"

#include <array>

namespace zrt::events {

namespace {

struct CodeText {
    std::uint8_t code;
    const char* group;
    const char* event;
};

constexpr char KeyValid[] = "Ключ Верен";
constexpr char KeyWrong[] = "Ключ Грешен";
constexpr char MasterKey[] = "Програмиране с Мастер Ключ";
constexpr char Door[] = "Врата";
constexpr char Alarms[] = "Аларми";
constexpr char Computer[] = "Програмиране през компютър";

constexpr std::uint8_t DoorLockedByButton = 0x35;

// The size is written out: more rows than it holds do not compile, while fewer leave zero-filled
// entries with code 0 and null texts at the end. Some event texts occur in two groups, as
// "Изтриване на ключ" does under 0x22 and 0x52, so only the code or the group tells them apart.
constexpr std::array<CodeText, 39> Codes{{
    {0x00, KeyValid, "Верен Ключ от вътре"},
    {0x01, KeyValid, "Верен Ключ от вън"},
    {0x10, KeyWrong, "Грешен ключ от вътре"},
    {0x11, KeyWrong, "Грешен ключ от вън"},
    {0x12, KeyWrong, "Временно забранен ключ от вътре"},
    {0x13, KeyWrong, "Временно забранен ключ от вън"},
    {0x14, KeyWrong, "Времево или прозоречно огтраничен ключ от вътре"},
    {0x15, KeyWrong, "Времево или прозоречно огтраничен ключ от вън"},
    {0x20, MasterKey, "Режим на програмиране от вътре"},
    {0x21, MasterKey, "Режим на програмиране от вън"},
    {0x22, MasterKey, "Изтриване на ключ"},
    {0x23, MasterKey, "Изтриване на всички ключове"},
    {0x24, MasterKey, "Запис на ключ"},
    {0x25, MasterKey, "Запис на мастер ключ"},
    {0x26, MasterKey, "Сменен  статус на ключ"},
    {0x27, MasterKey, "Програмиране на функции"},
    {0x28, MasterKey, "Смяна на макс.брой ключове"},
    {0x30, Door, "Врата отворена"},
    {0x31, Door, "Врата затворена"},
    {0x32, Door, "Врата отключена"},
    {0x33, Door, "Врата заключена"},
    {0x34, Door, "Врата отключена с бутон"},
    {0x35, Door, "Врата заключена с  бутон"},
    {0x40, Alarms, "Разбита врата"},
    {0x41, Alarms, "Отключена брава от външен източник"},
    {0x42, Alarms, "Вратата е оставена отворена"},
    {0x43, Alarms, "Изключено мрежово захранване"},
    {0x44, Alarms, "Включено мрежово захранване"},
    {0x45, Alarms, "Окъсен акумулатор"},
    {0x46, Alarms, "Възстановен акумулатор"},
    {0x47, Alarms, "Включване на системата"},
    {0x50, Computer, "Смяна на дата - стара дата"},
    {0x51, Computer, "Смяна на дата - нова дата"},
    {0x52, Computer, "Изтриване на ключ"},
    {0x53, Computer, "Изтриване на всички ключове"},
    {0x54, Computer, "Запис на ключ"},
    {0x55, Computer, "Запис на мастер ключ"},
    {0x56, Computer, "Сменен  статус на ключ"},
    {0x57, Computer, "Запис на параметри"},
}};

// A linear search, so the table's order carries no meaning. The pointer leads into the constant
// table and stays valid for the whole run; null means an unknown code, which callers must test
// for.
const CodeText* Find(std::uint8_t code) {
    for (const CodeText& entry : Codes) {
        if (entry.code == code)
            return &entry;
    }
    return nullptr;
}

} // namespace

QString EventGroupText(std::uint8_t code) {
    const CodeText* entry = Find(code);
    return entry != nullptr ? QString::fromUtf8(entry->group)
                            : QStringLiteral("Не декодирано събитие");
}

QString EventText(std::uint8_t code, RecordPlace place) {
    // Must come before the lookup, which would find the table's own wording of this code, with two
    // spaces.
    if (code == DoorLockedByButton && place == RecordPlace::FirstOfNewEvents)
        return QStringLiteral("Врата заключена с бутон");
    const CodeText* entry = Find(code);
    if (entry != nullptr)
        return QString::fromUtf8(entry->event);
    // Two digits, padded with a zero: code 10 ends the text with $0A. toUpper() applies to the
    // digits alone, not to the sentence.
    return QStringLiteral("Събитието не може да бъде декодирано-$") +
           QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace zrt::events
