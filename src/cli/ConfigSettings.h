// A controller's configuration as the configuration windows read it, one setting at a time under
// the window's own caption: the 24 programmable functions, the parameters and the maintenance
// criteria. Each setting has a stable id (the key in a backup file), a value and whether a
// restore writes it back (the maintenance criteria are only read, as the window only reads them).
#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>
#include <vector>

namespace zrt::cli {

struct ConfigSetting {
    QString id;
    QString caption;
    QJsonValue value;
    bool writable = true;
};

using ConfigSettings = std::vector<ConfigSetting>;

// A value as the text output shows it.
QString SettingText(const QJsonValue& value);

const ConfigSetting* FindSetting(const ConfigSettings& settings, const QString& id);

struct SettingDifference {
    QString caption;
    QString controller; // empty when the controller lacks the setting
    QString file;       // empty when the file lacks it
    bool writable = true;
};

// The settings whose values differ, in the controller's order, then those only the file has.
std::vector<SettingDifference> CompareSettings(const ConfigSettings& controller,
                                               const ConfigSettings& file);

} // namespace zrt::cli
