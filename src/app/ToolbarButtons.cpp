/*
 * Words the refusal for a switched-off menu around the button's UTF-8 menu name.
 */
#include "app/ToolbarButtons.h"

namespace zrt::app {

QString SwitchedOffMessage(const ToolbarButton& button) {
    return QStringLiteral("За Tози Модел/Профил менюто \"") + QString::fromUtf8(button.menuName) +
           QStringLiteral("\" не е активно!");
}

} // namespace zrt::app
