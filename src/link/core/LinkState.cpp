/*
 * Maps each link state to its fixed Bulgarian caption for display.
 */
#include "link/core/LinkState.h"

namespace zrt::link {

QString LinkStateText(LinkState state) {
    switch (state) {
    case LinkState::NoConnection:
        return QStringLiteral("Няма връзка");
    case LinkState::PortError:
        return QStringLiteral("Грешка!");
    case LinkState::NotAnswering:
        return QStringLiteral("Не отговаря");
    case LinkState::NotInCommMode:
        return QStringLiteral("Не е в режим на комуникация");
    case LinkState::Established:
        return QStringLiteral("Връзка изградена");
    case LinkState::Closing:
        return QStringLiteral("Затваряне на връзката");
    }
    // The switch has no default, so a compiler can warn about a new state without a caption; a
    // value outside the enumeration gives an empty text.
    return {};
}

} // namespace zrt::link
