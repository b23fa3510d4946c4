// The texts of the panel "Параметри на заключващата система": what the last identification
// learned of the controller.
#pragma once

#include <QString>

namespace zrt::keycopy {

struct ControllerParameters {
    QString model = QStringLiteral("Модел:");
    QString version = QStringLiteral("Версия:");
    QString date = QStringLiteral("Дата:");
    QString status = QStringLiteral("Статус:");
    QString maxKeys = QStringLiteral("Макс. Ключове:");
    QString allKeys = QStringLiteral("Общ брой  ключове:");
    QString activeKeys = QStringLiteral("Активни ключове");
    QString interfaceName = QStringLiteral("Итерфейс:");

    bool operator==(const ControllerParameters&) const = default;
};

} // namespace zrt::keycopy
