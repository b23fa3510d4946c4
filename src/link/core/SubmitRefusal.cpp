/*
 * Picks the refusal text from the link's state at the moment of the call: a missing connection is
 * reported first, and a connected link is reported as having its command table full.
 */
#include "link/core/SubmitRefusal.h"

#include "link/core/CommLink.h"

namespace zrt::link {

QString SubmitRefusalText(const CommLink& link) {
    if (!link.IsConnected())
        return QStringLiteral("връзката с контролера е прекъсната; свържете се отново с бутона "
                              "„Връзка“");
    return QStringLiteral("опашката на командите е пълна (%1 команди чакат контролера); изчакайте "
                          "ги да се изпълнят и опитайте отново")
        .arg(CommandSlots::Count);
}

} // namespace zrt::link
