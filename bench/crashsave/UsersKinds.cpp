/*
 * Makes the user list available to the crash-during-save check, with 2,000 users in two variants.
 * The same generator feeds saving and identifying, so a loaded list has to match one variant in
 * full.
 */
#include "SaveKind.h"

#include "keys/core/UsersFileIo.h"

namespace zrt::crashsave {

namespace {

// User 5 gets number 15 or 16: the step of 3 keeps numbers unique within a list and never shared
// between the variants.
keys::UserRows Users(int variant) {
    keys::UserRows users;
    for (int user = 1; user <= 2000; ++user)
        users.push_back(
            {QString::number(user * 3 + variant),
             QStringLiteral("%1 потребител %2").arg(variant ? "Нов" : "Стар").arg(user)});
    return users;
}

} // namespace

SaveKind UsersKind() {
    return {QStringLiteral("users-lst"),
            [](const QString& path, int variant) {
                // SaveUsersLst returns a value only on failure, hence the negation.
                return !keys::SaveUsersLst(path, Users(variant)).has_value();
            },
            [](const QString& path) {
                const keys::UsersRead read = keys::LoadUsersLst(path);
                if (!read.problem.isEmpty())
                    return -1;
                for (const int variant : {0, 1})
                    if (read.users == Users(variant))
                        return variant;
                return -1;
            }};
}

} // namespace zrt::crashsave
