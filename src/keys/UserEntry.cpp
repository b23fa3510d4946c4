/*
 * Checks an entered pair, the key number before the name, and words the messages for a pair that
 * cannot be taken.
 */
#include "UserEntry.h"

#include "KeyNumbers.h"
#include "UsersFile.h"

namespace zrt::keys {

QString EntryProblem(int keyNumber, const QString& name) {
    if (keyNumber < FirstKeyNumber || keyNumber > LastKeyNumber)
        return QStringLiteral("Номерът на ключа трябва да е цяло число от ") +
               QString::number(FirstKeyNumber) + QStringLiteral(" до ") +
               QString::number(LastKeyNumber) + QStringLiteral("!");
    // Reached only with a number in range, so a pair wrong in both ways reports the number alone.
    return TextOutside1251Problem(QStringLiteral("Името"), name);
}

QString DuplicateKeyMessage(int keyNumber) {
    return QStringLiteral("Вече има Въведен Потребите с Ключ Номер:") + QString::number(keyNumber);
}

} // namespace zrt::keys
