// What a piece of code prints on standard error (fd 2: libpq's notices, Qt's warnings), for tests
// that the user's terminal stays clean.
#pragma once

#include <QString>
#include <functional>

namespace zrt::archive::testing {

QString StandardErrorOf(const std::function<void()>& work);

} // namespace zrt::archive::testing
