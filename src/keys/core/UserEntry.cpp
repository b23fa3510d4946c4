/*
 * Decides whether a user may stand in the users list and words the refusal. Check holds the rule
 * and takes the test for a repeated number as a function: UserProblem compares one entry with all
 * the other rows, while ListProblems compares each row with those before it. An empty string means
 * accepted throughout.
 */
#include "keys/core/UserEntry.h"

#include "keys/core/KeyNumbers.h"
#include "keys/core/UsersFile.h"

#include <QSet>
#include <functional>

namespace zrt::keys {

namespace {

// The rule itself, given whether another user carries a key number.
QString Check(const UserRow& user, const std::function<bool(int)>& carriedByAnother) {
    // Only the first problem is reported, in the order number, range, duplicate, name. The
    // duplicate test therefore sees only numbers within the range.
    const std::optional<int> key = KeyNumberValue(user.keyNumber);
    if (!key)
        return QStringLiteral("номерът на ключа „") + user.keyNumber +
               QStringLiteral("“ не е цяло число.");
    if (*key < FirstKeyNumber || *key > LastKeyNumber)
        return QStringLiteral("Номерът на ключа трябва да е цяло число от ") +
               QString::number(FirstKeyNumber) + QStringLiteral(" до ") +
               QString::number(LastKeyNumber) + QStringLiteral("!");
    if (carriedByAnother(*key))
        return DuplicateKeyMessage(*key);
    return TextOutside1251Problem(QStringLiteral("Името"), user.name);
}

} // namespace

QString UserProblem(const UserRows& users, int row, const UserRow& user) {
    const bool inList = row >= 0 && row < static_cast<int>(users.size());
    const std::optional<int> ownKey =
        inList ? KeyNumberValue(users[static_cast<std::size_t>(row)].keyNumber) : std::nullopt;
    return Check(user, [&](int key) {
        // An absent ownKey equals no number, so an added user, or a row whose old number was
        // unreadable, gets the full search.
        if (key == ownKey)
            return false;
        for (std::size_t other = 0; other < users.size(); ++other)
            if (static_cast<int>(other) != row && KeyNumberValue(users[other].keyNumber) == key)
                return true;
        return false;
    });
}

QStringList ListProblems(const UserRows& users) {
    QStringList problems;
    QSet<int> carried;
    for (std::size_t row = 0; row < users.size(); ++row) {
        const QString problem = Check(users[row], [&](int key) { return carried.contains(key); });
        // The number is recorded even if its user was refused, and only after the check, or each
        // row would collide with itself. With 5, 5, 5 the second and third rows are refused.
        if (const std::optional<int> key = KeyNumberValue(users[row].keyNumber))
            carried.insert(*key);
        // The name and the problem go into one arg call, so a "%3" inside a name is not taken for
        // a placeholder.
        if (!problem.isEmpty())
            problems.append(QStringLiteral("потребител %1 (%2): %3")
                                .arg(row + 1)
                                .arg(users[row].name, problem));
    }
    return problems;
}

// With 12 problems and `shown` 10, the text has ten lines and then "… и още 2.".
QString ProblemLines(const QStringList& problems, int shown) {
    QString text = problems.mid(0, shown).join(QLatin1Char('\n'));
    if (problems.size() > shown)
        text += QStringLiteral("\n… и още %1.").arg(problems.size() - shown);
    return text;
}

QString DuplicateKeyMessage(int keyNumber) {
    return QStringLiteral("Вече има Въведен Потребите с Ключ Номер:") + QString::number(keyNumber);
}

} // namespace zrt::keys
