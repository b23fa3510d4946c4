#include "config/core/CurrentSettingsStatus.h"

namespace zrt::config {

QString CurrentSettingsText(CurrentSettingsStatus status) {
    const QString prefix = QStringLiteral("Текущи настройки:");
    switch (status) {
    case CurrentSettingsStatus::NotRead:
        return prefix + QStringLiteral("Не прочетени");
    case CurrentSettingsStatus::Changed:
        return prefix + QStringLiteral("Променени");
    case CurrentSettingsStatus::Read:
        return prefix + QStringLiteral("Прочетени");
    case CurrentSettingsStatus::Written:
        return prefix + QStringLiteral("Записани");
    }
    return prefix;
}

} // namespace zrt::config
