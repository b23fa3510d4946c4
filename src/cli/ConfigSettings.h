// A controller's configuration as the configuration windows read it, one setting at a time under
// the window's own caption: the 24 programmable functions, the parameters and the maintenance
// criteria. Each setting has a stable id (the key in a backup file, see ConfigCatalog) and a
// typed value: true/false for a switch, a number for a time, a key position (register 01 as the
// controller holds it) or a criterion.
#pragma once

#include "cli/KeyPositionList.h"

#include <QJsonValue>
#include <QString>
#include <optional>
#include <vector>

namespace zrt::cli {

struct ConfigSetting {
    QString id;
    QString caption;
    QJsonValue value;
};

using ConfigSettings = std::vector<ConfigSetting>;

// A value as the text output shows it: "да"/"не", the number, a key position as the window's
// item (or as the controller's own position the list lacks), "-" for none.
QString SettingText(const QString& id, const QJsonValue& value, const KeyPositionList& positions);

const ConfigSetting* FindSetting(const ConfigSettings& settings, const QString& id);

struct SettingDifference {
    QString id;
    QString caption;
    QJsonValue controller; // undefined when the controller lacks the setting
    QJsonValue file;       // undefined when the file lacks it
    bool writable = true;
};

// The settings whose values differ, in the controller's order, then those only the file has.
// Service requests are no settings and never differ.
std::vector<SettingDifference> CompareSettings(const ConfigSettings& controller,
                                               const ConfigSettings& file);

} // namespace zrt::cli
