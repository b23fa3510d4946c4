/*
 * Shows single values as text and compares two lists of settings by id. CompareSettings goes over
 * the controller's list first and then adds what only the file has, taking from the catalog
 * whether a setting can be written back.
 */
#include "ConfigSettings.h"

#include "ConfigCatalog.h"

namespace zrt::cli {

QString SettingText(const QString& id, const QJsonValue& value, const KeyPositionList& positions) {
    if (value.isUndefined() || value.isNull())
        return QStringLiteral("-");
    if (value.isBool())
        return value.toBool() ? QStringLiteral("да") : QStringLiteral("не");
    // A position the list has no text for falls through and is shown as a plain number.
    if (id == KeyPositionId && value.isDouble()) {
        const QString item = positions.Text(value.toInt());
        if (!item.isEmpty())
            return item;
    }
    // Fifteen digits show whole numbers such as 1250 in full, without an exponent or trailing
    // zeros.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    // The quotes tell the text "5" from the number 5 in a list of differences.
    if (value.isString())
        return u'"' + value.toString() + u'"';
    return QStringLiteral("?");
}

// The first match wins: if a file holds an id twice, the second entry is not looked at.
const ConfigSetting* FindSetting(const ConfigSettings& settings, const QString& id) {
    for (const ConfigSetting& setting : settings) {
        if (setting.id == id)
            return &setting;
    }
    return nullptr;
}

namespace {

bool IsWritable(const QString& id) {
    const SettingSpec* spec = FindSpec(id);
    return spec != nullptr && spec->Writable();
}

} // namespace

std::vector<SettingDifference> CompareSettings(const ConfigSettings& controller,
                                               const ConfigSettings& file) {
    std::vector<SettingDifference> differences;
    for (const ConfigSetting& setting : controller) {
        const ConfigSetting* saved = FindSetting(file, setting.id);
        // QJsonValue compares the type along with the value, so true differs from 1 and "5" from
        // 5, while null equals null.
        if (saved == nullptr || saved->value != setting.value)
            differences.push_back(
                {setting.id, setting.caption, setting.value,
                 saved != nullptr ? saved->value : QJsonValue(QJsonValue::Undefined),
                 IsWritable(setting.id)});
    }
    // Such an entry has no counterpart to take a caption from, so it keeps the one in the file.
    for (const ConfigSetting& saved : file) {
        if (FindSetting(controller, saved.id) == nullptr)
            differences.push_back({saved.id, saved.caption, QJsonValue(QJsonValue::Undefined),
                                   saved.value, IsWritable(saved.id)});
    }
    return differences;
}

} // namespace zrt::cli
