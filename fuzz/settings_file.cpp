// The settings file as the program reads it at start: the store over any bytes, then the
// settings with their profiles loaded from it, each profile activated against the shipped
// models database.
#include "FuzzTarget.h"
#include "ScratchFile.h"

#include "dialogs/core/ScriptedDialogs.h"
#include "settings/ApplicationSettings.h"
#include "settings/ModelsDatabase.h"

#include <QByteArray>

namespace {

const zrt::settings::ModelsDatabase& ShippedDatabase() {
    static const zrt::settings::ModelsDatabase database = [] {
        zrt::settings::ModelsDatabase read;
        read.ReadSettingsFromIniFile(QStringLiteral(ZRT_SOURCE_DATA_DIR "/ZRT.ini"));
        return read;
    }();
    return database;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zrt;
    static dialogs::ScriptedDialogs answers;
    dialogs::installDialogs(&answers);
    answers.clear();

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    settings::TApplicationSettings settings(fuzz::WriteScratchFile("settings.ini", bytes),
                                            ShippedDatabase());
    settings.LoadSettings();
    for (int position = 0; position < settings.ProfileCount(); ++position)
        settings.ActivateProfile(position);
    settings.ApplyModel(QStringLiteral("A100-0100"));
    return 0;
}
