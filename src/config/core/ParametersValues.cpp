#include "config/core/ParametersValues.h"

namespace zrt::config {

namespace {

constexpr int UnitsOfZero = 256;
constexpr int DoorOpenUnit = 5;

// An entry within [low, high] seconds, or exactly the value that register 0 stands for, so that
// a window read from a controller holding 0 can be written back unchanged.
std::optional<int> WholeSeconds(const QString& entry, int low, int high, int ofZero) {
    bool whole = false;
    const int seconds = entry.trimmed().toInt(&whole);
    if (!whole || ((seconds < low || seconds > high) && seconds != ofZero))
        return std::nullopt;
    return seconds;
}

QString RangeProblem(const QString& field, int low, int high) {
    return QStringLiteral("Грешна стойност за „") + field +
           QStringLiteral("“! Въведете цяло число от ") + QString::number(low) +
           QStringLiteral(" до ") + QString::number(high) + QStringLiteral(" сек.");
}

EntryValue SecondsValue(const QString& entry, const QString& field) {
    constexpr int Low = 1;
    constexpr int High = 250;
    const std::optional<int> seconds = WholeSeconds(entry, Low, High, UnitsOfZero);
    if (!seconds)
        return {std::nullopt, RangeProblem(field, Low, High)};
    return {static_cast<std::uint8_t>(*seconds % UnitsOfZero), {}};
}

} // namespace

QString EventCaption(int k) {
    return QStringLiteral("Събитие %1").arg(k, 2, 10, QLatin1Char('0'));
}

QString ParametersStatusText(ParametersStatus status) {
    switch (status) {
    case ParametersStatus::NotRead:
        return QStringLiteral("Параметри:Не прочетени");
    case ParametersStatus::Changed:
        return QStringLiteral("Параметри:Променени");
    case ParametersStatus::Read:
        return QStringLiteral("Параметри:Прочетени");
    case ParametersStatus::Written:
        return QStringLiteral("Параметри:Записани");
    case ParametersStatus::NotWritten:
        return QStringLiteral("Параметри:Не Записани");
    }
    return {};
}

int DoorOpenSecondsOfRegister(std::uint8_t value) {
    return (value == 0 ? UnitsOfZero : value) * DoorOpenUnit;
}

int SecondsOfRegister(std::uint8_t value) {
    return value == 0 ? UnitsOfZero : value;
}

EntryValue DoorOpenTimeValue(const QString& entry) {
    constexpr int Low = 5;
    constexpr int High = 1250;
    const std::optional<int> seconds = WholeSeconds(entry, Low, High, UnitsOfZero * DoorOpenUnit);
    if (!seconds) {
        return {std::nullopt,
                RangeProblem(QStringLiteral("Максимално време за отворена врата"), Low, High)};
    }
    // Whole seconds over 5 never fall on a half, so plain rounding is the nearest whole unit.
    const int units = (*seconds + DoorOpenUnit / 2) / DoorOpenUnit;
    return {static_cast<std::uint8_t>(units % UnitsOfZero), {}};
}

EntryValue BuzzerTimeValue(const QString& entry) {
    return SecondsValue(entry, QStringLiteral("Време за свирене на Зумера"));
}

EntryValue RelockTimeValue(const QString& entry) {
    return SecondsValue(entry, QStringLiteral("Време за презаключване"));
}

EntryValue KeyPositionValue(int keyPosition, int positionCount,
                            std::optional<std::uint8_t> controllersOwn) {
    const bool inList = keyPosition >= 0 && keyPosition < positionCount && keyPosition <= 0xFF;
    if (!inList && !(controllersOwn && keyPosition == *controllersOwn)) {
        return {std::nullopt,
                QStringLiteral("Не е избрана позиция на ключовете! Изберете позиция от списъка.")};
    }
    return {static_cast<std::uint8_t>(keyPosition), {}};
}

int DoorOpenSecondsWritten(const QString& entry) {
    return DoorOpenSecondsOfRegister(DoorOpenTimeValue(entry).value.value_or(0));
}

QString ControllersKeyPositionText(std::uint8_t value) {
    return QStringLiteral("Позиция на контролера (%1)")
        .arg(QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper());
}

int KeyPositionForUsedKeys(int usedKeys, int positionCount) {
    constexpr int AllKeys = 999;
    const int keys = usedKeys == AllKeys ? 1024 : usedKeys;
    int k = 0;
    for (long long capacity = 16; capacity < keys; capacity *= 2)
        ++k;
    return k < positionCount ? k : -1;
}

} // namespace zrt::config
