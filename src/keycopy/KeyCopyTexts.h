// The fixed texts of keycopy that more than one operation shows.
#pragma once

#include <QString>

namespace zrt::keycopy::texts {

inline const QString NoLink = QStringLiteral("Няма връзка с Централата->Проверете Кабела");
inline const QString NoLinkOrNotProgramming =
    QStringLiteral("Няма връзка с Централата->Проверете Кабела или не е в Режим на програмиране!");
inline const QString NoEcho =
    QStringLiteral("Няма Ехо от Мрежовият Концентратор->Проверете Кабела");
inline const QString WrongAddress = QStringLiteral("Приет Грешен Адрес!");
// The window's OnPing shows it only after its run has ended, and only when the controller
// answered.
inline const QString PingSucceeded = QStringLiteral("Успешен PING!");

// ParseTransferRun raises it for a buffer start outside 1 to 999.
inline const QString BufferStart = QStringLiteral("Невалиден стартов номет от буферната памет!!");
inline const QString BufferCount = QStringLiteral("Брой Ключове (надвишава буферната памет)!!");
// Covers both a start below 1 and a start beyond the lock system's capacity.
inline const QString SystemStart =
    QStringLiteral("Невалиден стартов номет в заключващата система!!");
inline const QString SystemCount =
    QStringLiteral("Брой Ключове (надвишава макс. брой ключове в заключващата система)!!");
inline const QString OperationProblem =
    QStringLiteral("Проблем при операцията! Моля проверете кабела и повтотере!");

// Ends in a space because the key number is appended directly: key 12 shows as "Work Key: 12".
inline const QString WorkKeyPrefix = QStringLiteral("Work Key: ");

} // namespace zrt::keycopy::texts
