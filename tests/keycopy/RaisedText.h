// The text of the KeyCopyError an action raises, or an empty text when it raises none.
#pragma once

#include "keycopy/KeyCopyError.h"

#include <functional>

namespace zrt::keycopy::testing {

inline QString RaisedText(const std::function<void()>& action) {
    try {
        action();
    } catch (const KeyCopyError& error) {
        return error.text();
    }
    return {};
}

} // namespace zrt::keycopy::testing
