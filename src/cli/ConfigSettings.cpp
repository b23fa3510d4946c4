/*
 * Finds settings by id, turns their values into text and works out where two configurations
 * differ. CompareSettings pairs the entries of both lists by id, while the catalogue decides which
 * ids take part and which are marked writable.
 */
#include "cli/ConfigSettings.h"

#include "cli/ConfigCatalog.h"

namespace zrt::cli {

QString SettingText(const QString& id, const QJsonValue& value, const KeyPositionList& positions) {
    if (value.isUndefined() || value.isNull())
        return QStringLiteral("-");
    if (value.isBool())
        return value.toBool() ? QStringLiteral("да") : QStringLiteral("не");
    // Only a whole number from 0 to 255 is narrowed to the byte that Text takes. Other numbers,
    // such as 300 or 2.5, fall through and are shown as they are.
    if (id == KeyPositionId && value.isDouble() && value.toDouble() == value.toInt() &&
        value.toInt() >= 0 && value.toInt() <= 0xFF)
        return positions.Text(static_cast<std::uint8_t>(value.toInt()));
    // With the default six digits 1234567 would print as 1.23457e+06.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    if (value.isString())
        return u'"' + value.toString() + u'"';
    return QStringLiteral("?");
}

const ConfigSetting* FindSetting(const ConfigSettings& settings, const QString& id) {
    for (const ConfigSetting& setting : settings) {
        if (setting.id == id)
            return &setting;
    }
    return nullptr;
}

namespace {

// An id the catalogue lacks is not writable, yet IsCompared lets it through, so it is reported
// with writable false.
bool IsWritable(const QString& id) {
    const SettingSpec* spec = FindSpec(id);
    return spec != nullptr && spec->Writable();
}

// A service request is no setting; a setting the catalogue does not know still differs.
bool IsCompared(const QString& id) {
    const SettingSpec* spec = FindSpec(id);
    return spec == nullptr || spec->Compared();
}

// A key position of null (a backup of the second format, made while the controller held a
// position its model's list lacks) stands for whatever the controller holds.
bool Differs(const ConfigSetting& controller, const ConfigSetting* saved) {
    if (saved == nullptr)
        return true;
    if (controller.id == KeyPositionId && saved->value.isNull())
        return false;
    // The type counts too: a saved string "30" differs from the number 30.
    return saved->value != controller.value;
}

} // namespace

std::vector<SettingDifference> CompareSettings(const ConfigSettings& controller,
                                               const ConfigSettings& file) {
    std::vector<SettingDifference> differences;
    for (const ConfigSetting& setting : controller) {
        const ConfigSetting* saved = FindSetting(file, setting.id);
        if (IsCompared(setting.id) && Differs(setting, saved))
            differences.push_back(
                {setting.id, setting.caption, setting.value,
                 saved != nullptr ? saved->value : QJsonValue(QJsonValue::Undefined),
                 IsWritable(setting.id)});
    }
    // Adds only ids the controller lacks; shared ids were judged in the first pass and would
    // otherwise be listed twice.
    for (const ConfigSetting& saved : file) {
        if (IsCompared(saved.id) && FindSetting(controller, saved.id) == nullptr)
            differences.push_back({saved.id, saved.caption, QJsonValue(QJsonValue::Undefined),
                                   saved.value, IsWritable(saved.id)});
    }
    return differences;
}

} // namespace zrt::cli
