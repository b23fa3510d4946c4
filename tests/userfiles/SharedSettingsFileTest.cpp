// keycopy --settings and ZRT_ZEVE --settings take one option name; given ZRT_ZEVE's profiles
// file, remembering the last port must keep every profile, and ZRT_ZEVE's next save must keep
// the port.
#include "dialogs/core/ScriptedDialogs.h"
#include "keycopy/KeyFile.h"
#include "platform/LastPort.h"
#include "settings/ApplicationSettings.h"
#include "settings/ModelsDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zrt {
namespace {

using dialogs::ScopedDialogs;
using dialogs::ScriptedDialogs;
using settings::TApplicationSettings;

// Plays two programs sharing one settings file in a temporary folder. The fixture loads the
// shipped models database, then each Start() call loads a new settings object from the same path,
// so a test sees only what reached the disk. LastPort writes to that path between two such starts,
// and the names, active profile and port are compared afterwards. A second test gives LastPort a
// key file instead and compares its bytes before and after.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // A failed open is recorded but does not stop the test; the caller then gets an empty array.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

class SharedSettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(database.ReadSettingsFromIniFile(
            QDir(QStringLiteral(ZRT_SHIPPED_DATA_DIR)).filePath(QStringLiteral("ZRT.ini"))));
    }

    std::unique_ptr<TApplicationSettings> Start() {
        auto settings = std::make_unique<TApplicationSettings>(profiles, database);
        settings->LoadSettings();
        return settings;
    }

    QStringList ProfileNames(const TApplicationSettings& settings) {
        QStringList names;
        for (int i = 0; i < settings.ProfileCount(); ++i)
            names.append(settings.Profile(i).ProfileName);
        return names;
    }

    ScriptedDialogs quiet;
    // Declared after quiet because it is built from it, and destroyed before it. The same order
    // holds for folder and profiles.
    ScopedDialogs installed{quiet};
    settings::ModelsDatabase database;
    QTemporaryDir folder;
    QString profiles = folder.filePath("settings.ini");
};

TEST_F(SharedSettingsFile, RememberingThePortKeepsEveryProfile) {
    {
        const auto settings = Start();
        for (const char* name : {"Склад", "Офис", "Вход север"}) {
            auto profile = std::make_unique<settings::TProfiles>();
            profile->ProfileName = QString::fromUtf8(name);
            profile->KeysMax = 128;
            ASSERT_TRUE(settings->AddProfile(std::move(profile)));
        }
        // Index 0 is the default profile, so the added ones are 1 to 3 and index 2 is "Офис".
        settings->ActivateProfile(2);
        ASSERT_TRUE(settings->SaveSettings());
    }
    const QStringList saved{"Default Profile", "Склад", "Офис", "Вход север"};

    const platform::LastPort keycopyPort(profiles);
    QString error;
    ASSERT_TRUE(keycopyPort.Remember("/dev/ttyUSB1", &error)) << error.toStdString();

    {
        const auto settings = Start();
        EXPECT_EQ(ProfileNames(*settings), saved);
        EXPECT_EQ(settings->ActiveProfileName(), "Офис");
        EXPECT_EQ(settings->Profile(3).KeysMax, 128);
        // ZRT_ZEVE saving after keycopy remembered its port keeps the port.
        settings->ActivateProfile(1);
        ASSERT_TRUE(settings->SaveSettings());
    }
    EXPECT_EQ(keycopyPort.Read(), "/dev/ttyUSB1");
    EXPECT_EQ(ProfileNames(*Start()), saved);
    // Neither program may have asked or told the user anything along the way.
    EXPECT_TRUE(quiet.requests.isEmpty()) << quiet.texts().join(u'\n').toStdString();
}

TEST_F(SharedSettingsFile, AFileThatIsNotASettingsFileIsRefusedUntouched) {
    const QString keyFile = folder.filePath("keys.zrt");
    keycopy::MemoryBuffer buffer;
    buffer.at(5).status = 0xA0;
    keycopy::SaveKeyFile(keyFile, buffer);
    const QByteArray before = ReadAll(keyFile);

    QString error;
    EXPECT_FALSE(platform::LastPort(keyFile).Remember("/dev/ttyUSB1", &error));
    EXPECT_EQ(error, keyFile + " не е файл с настройки; не е променен. Посочете друг файл за "
                               "настройките.");
    // Compared inside EXPECT_TRUE so that a failure does not print the binary contents.
    EXPECT_TRUE(ReadAll(keyFile) == before);
}

} // namespace
} // namespace zrt
