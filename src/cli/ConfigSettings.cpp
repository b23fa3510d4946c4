#include "ConfigSettings.h"

namespace zrt::cli {

QString SettingText(const QJsonValue& value) {
    if (value.isBool())
        return value.toBool() ? QStringLiteral("да") : QStringLiteral("не");
    if (value.isDouble())
        return QString::number(value.toInteger());
    return value.toString();
}

const ConfigSetting* FindSetting(const ConfigSettings& settings, const QString& id) {
    for (const ConfigSetting& setting : settings) {
        if (setting.id == id)
            return &setting;
    }
    return nullptr;
}

std::vector<SettingDifference> CompareSettings(const ConfigSettings& controller,
                                               const ConfigSettings& file) {
    std::vector<SettingDifference> differences;
    for (const ConfigSetting& setting : controller) {
        const ConfigSetting* saved = FindSetting(file, setting.id);
        if (saved == nullptr) {
            differences.push_back(
                {setting.caption, SettingText(setting.value), {}, setting.writable});
        } else if (saved->value != setting.value) {
            differences.push_back({setting.caption, SettingText(setting.value),
                                   SettingText(saved->value), setting.writable});
        }
    }
    for (const ConfigSetting& saved : file) {
        if (FindSetting(controller, saved.id) == nullptr)
            differences.push_back({saved.caption, {}, SettingText(saved.value), saved.writable});
    }
    return differences;
}

} // namespace zrt::cli
