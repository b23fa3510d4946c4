// ZRT.ini as the program reads it: the INI reader over any bytes (Windows-1251 or UTF-8), its
// lookups, a change and the text it would save; then the models database read from the same
// bytes as a file.
#include "FuzzTarget.h"
#include "ScratchFile.h"

#include "dialogs/core/ScriptedDialogs.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "settings/ModelsDatabase.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zrt;
    static dialogs::ScriptedDialogs answers;
    dialogs::installDialogs(&answers);
    answers.clear();

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    platform::IniFile ini = platform::IniFile::FromText(platform::DecodeText(bytes));
    for (const QString& section : ini.sectionNames())
        for (const QString& key : ini.keys(section))
            (void)ini.value(section, key);
    ini.setValue(QStringLiteral("MODELS"), QStringLiteral("RC1CC0"), QStringLiteral(";A100;0100;"));
    ini.eraseSection(QStringLiteral("KEYS SCHEME"));
    (void)platform::IniFile::FromText(platform::JoinCrLf(ini.lines()));

    settings::ModelsDatabase database;
    database.ReadSettingsFromIniFile(fuzz::WriteScratchFile("ZRT.ini", bytes));
    return 0;
}
