// The state of a configuration window as its status bar shows it: "Текущи настройки:" and one
// of four words. A write is sent only in the changed state.
#pragma once

#include <QString>

namespace zrt::config {

enum class CurrentSettingsStatus { NotRead, Changed, Read, Written };

// "Текущи настройки:Не прочетени", "…:Променени", "…:Прочетени", "…:Записани".
QString CurrentSettingsText(CurrentSettingsStatus status);

} // namespace zrt::config
