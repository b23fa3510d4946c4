/*
 * Loads the models database and the settings file into temporary objects, applies the model code
 * and returns the resulting settings.
 */
#include "cli/ModelRecord.h"

#include "settings/ApplicationSettings.h"
#include "settings/DataFolder.h"
#include "settings/ModelsDatabase.h"

namespace zrt::cli {

settings::ActiveSettings ActiveSettingsForModel(const QString& modelCode,
                                                const QString& settingsFile) {
    settings::ModelsDatabase database;
    database.ReadSettingsFromIniFile(settings::ProgramFile(QStringLiteral("ZRT.ini")));
    settings::TApplicationSettings applied(settings::SettingsFilePath(settingsFile), database);
    applied.LoadSettings();
    applied.ApplyModel(modelCode);
    // Returned by value, since the database and the applied settings end with this call.
    return applied.Active();
}

} // namespace zrt::cli
