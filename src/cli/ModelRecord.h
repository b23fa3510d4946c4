// What the program's windows would offer for the identified controller: ZRT.ini of the data
// folder and the profiles of the settings file, with the model's record applied as ZRT_ZEVE
// applies it at connect (the nearest record, or the Default Profile when none is near). Nothing
// is written: the settings file is only read.
#pragma once

#include "settings/ActiveSettings.h"

#include <QString>

namespace zrt::cli {

settings::ActiveSettings ActiveSettingsForModel(const QString& modelCode,
                                                const QString& settingsFile);

} // namespace zrt::cli
