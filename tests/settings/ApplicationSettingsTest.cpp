#include "settings/ApplicationSettings.h"
#include "SettingsFixtures.h"
#include "platform/RegistryStore.h"
#include "settings/RegistryLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using namespace zrt::settings;
using zrt::dialogs::ResultNo;
using zrt::dialogs::ResultYes;
using zrt::dialogs::ScopedDialogs;
using zrt::dialogs::ScriptedDialogs;
using zrt::platform::RegistryStore;

namespace {

// Fields other than these two keep the values of a newly constructed profile, which are not those
// of SetDefaults(): KeysMax is 999 here, while the Default Profile gives 64.
std::unique_ptr<TProfiles> Named(const QString& name, const QString& sync = "Net") {
    auto profile = std::make_unique<TProfiles>();
    profile->ProfileName = name;
    profile->Synchronization = sync;
    return profile;
}

QStringList ProfileNames(const TApplicationSettings& settings) {
    QStringList names;
    for (int i = 0; i < settings.ProfileCount(); ++i)
        names.append(settings.Profile(i).ProfileName);
    return names;
}

// The order of the members matters: the installed responder refers to scripted, and file is built
// from dir. The settings objects are locals of the tests, so they are gone before the views whose
// pointers they were given.
class SettingsTest : public ::testing::Test {
protected:
    // A settings object over the same file, as at the next program start.
    std::unique_ptr<TApplicationSettings> restart(bool withViews = true) {
        // The views are attached before the load, so that they can record the lists and labels it
        // shows. Without views the object works on the file alone, as the tests with two copies
        // need.
        auto fresh = std::make_unique<TApplicationSettings>(file, database);
        if (withViews) {
            fresh->setProfileEditorView(&editor);
            fresh->setActiveProfileView(&mainView);
            fresh->setFunctionPanelsView(&panels);
        }
        fresh->LoadSettings();
        return fresh;
    }

    // Writes values straight into the store, as a hand-edited or older file would hold them.
    void store(const QString& subkey, const QList<std::pair<QString, QString>>& values) {
        // Loading first lets several calls build up one file, since each starts from what the
        // earlier ones saved. A file that does not exist yet must count as a successful load,
        // because the first call of a test finds none.
        RegistryStore raw(file);
        QString error;
        ASSERT_TRUE(raw.load(&error));
        // An empty subkey means the general values, such as ActiveProfileID; any other is the key
        // of one profile, in the form "001:Partial".
        const QStringList key =
            subkey.isEmpty() ? ApplicationSettingsKey() : ProfilesKey() << subkey;
        for (const auto& [name, value] : values)
            raw.writeString(key, name, value);
        ASSERT_TRUE(raw.save(&error));
    }

    ScriptedDialogs scripted;
    ScopedDialogs installed{scripted};
    QTemporaryDir dir;
    QString file = dir.filePath("config/settings.ini");
    ModelsDatabase database = test::ShippedModels();
    test::RecordingEditorView editor;
    test::RecordingMainView mainView;
    test::RecordingPanelsView panels;
};

// With automatic recognition on, the labels show "Ауто/Модел" instead of the profile's name,
// although the list still marks the Default Profile with a star as the active one.
TEST_F(SettingsTest, AnEmptyStoreGivesTheDefaultProfileAlone) {
    const auto settings = restart();
    EXPECT_EQ(scripted.plainMessages,
              QStringList({"Няма записани профили! Зареден е само Default Profile!"}));
    ASSERT_EQ(settings->ProfileCount(), 1);
    TProfiles defaults;
    defaults.SetDefaults();
    EXPECT_TRUE(settings->Profile(0) == defaults);
    EXPECT_EQ(settings->ActiveProfileID(), 0);
    EXPECT_TRUE(settings->AutoSettings());
    EXPECT_EQ(settings->Active().KeysMax, 64);
    EXPECT_EQ(settings->Active().UsedKeys, 16);
    EXPECT_FALSE(settings->Active().Memory);
    EXPECT_EQ(settings->SyncIndex(), 3);
    EXPECT_EQ(settings->Active().CriteriaFlags, QStringList(10, "да"));
    EXPECT_EQ(settings->Active().KeyPositions, QStringList({"Поз.1 -   64  кл."}));
    EXPECT_EQ(editor.entries, QStringList({"* Default Profile"}));
    EXPECT_EQ(editor.selected, 0);
    EXPECT_TRUE(editor.autoChecked);
    EXPECT_EQ(editor.activeLabel, "Ауто/Модел");
    EXPECT_EQ(mainView.profileLabel, "Ауто/Модел");
    EXPECT_EQ(mainView.syncLabel, "Auto");
    EXPECT_FALSE(QFile::exists(file)) << "loading alone writes nothing";
}

// A number that cannot be read ("abc") and a value that is absent both give the field's default,
// here 8 for KeyLength and 999 for KeysMax. For a flag, "2" counts as true and "0" as false.
TEST_F(SettingsTest, StoredValuesFollowTheReadingRules) {
    store("", {{"ActiveProfileID", "1"}, {"AutoSettings", "0"}, {"ComPort", "COM3"}});
    store("000:Default Profile", {{"ProfileName", "Default Profile"}});
    store("001:Partial",
          {{"ProfileName", "Partial"}, {"KeyLength", "abc"}, {"Timer", "2"}, {"Memory", "0"}});
    const auto settings = restart();
    ASSERT_EQ(settings->ProfileCount(), 2);
    const TProfiles& partial = settings->Profile(1);
    EXPECT_EQ(partial.KeyLength, 8);
    EXPECT_TRUE(partial.Timer);
    EXPECT_FALSE(partial.Memory);
    EXPECT_EQ(partial.KeysMax, 999);
    EXPECT_EQ(partial.ProgramFunction, 24);
    EXPECT_EQ(partial.Synchronization, "auto");
    EXPECT_EQ(settings->ActiveProfileID(), 1);
    // Recognition is off here, so index 3 comes from the profile's own synchronization, which
    // defaulted to "auto".
    EXPECT_EQ(settings->SyncIndex(), 3);
    EXPECT_EQ(settings->Active().ProgramFunction, 24);
    EXPECT_EQ(panels.captions.size(), 24);
    EXPECT_EQ(settings->ComPort(), "COM3");
    EXPECT_FALSE(settings->AutoSettings());
    EXPECT_EQ(mainView.profileLabel, "Partial");
    EXPECT_EQ(editor.entries, QStringList({"  Default Profile", "* Partial"}));
}

// The three ids are one beyond the list of two profiles, one below it and one that is no number.
// Nothing is saved by the program in between, so each round overwrites the same stored values.
TEST_F(SettingsTest, AStoredActiveProfileThatIsNotLoadedFallsBackToTheDefault) {
    for (const char* id : {"7", "-1", "x"}) {
        store("", {{"ActiveProfileID", id}});
        store("000:Default Profile", {{"ProfileName", "Default Profile"}});
        store("001:Other", {{"ProfileName", "Other"}});
        const auto settings = restart();
        EXPECT_EQ(settings->ActiveProfileID(), 0) << id;
        EXPECT_EQ(settings->ActiveProfileName(), "Default Profile") << id;
    }
}

// The subkey numbers are padded to three digits, so the thousandth breaks the order by text:
// "1000:P1000" would come before "100:P100". P1000 would then load at position 100 and the stored
// active id 1000 would point to P999. The load therefore has to order the subkeys by number.
TEST_F(SettingsTest, AThousandAndOneProfilesKeepTheirOrderAndTheActiveOne) {
    {
        const auto settings = restart(false);
        for (int i = 1; i <= 1000; ++i)
            ASSERT_TRUE(settings->AddProfile(Named("P" + QString::number(i))));
        settings->ActivateProfile(1000);
        ASSERT_TRUE(settings->SaveSettings());
    }
    RegistryStore raw(file);
    QString error;
    ASSERT_TRUE(raw.load(&error));
    const QStringList subkeys = raw.subkeys(ProfilesKey());
    ASSERT_EQ(subkeys.size(), 1001);
    EXPECT_EQ(subkeys.first(), "000:Default Profile");
    EXPECT_TRUE(subkeys.contains("999:P999"));
    EXPECT_TRUE(subkeys.contains("1000:P1000"));

    scripted.clear();
    const auto settings = restart();
    // An empty list of requests shows that the load neither reported a duplicate name nor missed
    // the stored profiles.
    EXPECT_TRUE(scripted.requests.isEmpty());
    ASSERT_EQ(settings->ProfileCount(), 1001);
    for (int i = 1; i <= 1000; ++i)
        ASSERT_EQ(settings->Profile(i).ProfileName, "P" + QString::number(i));
    EXPECT_EQ(settings->ActiveProfileID(), 1000);
    EXPECT_EQ(settings->ActiveProfileName(), "P1000");
    EXPECT_EQ(editor.entries.last(), "* P1000");
}

// Slashes and backslashes in a name must not split its key into levels, and leading and trailing
// spaces must survive the file. The four names and the Default Profile make the count of 5.
TEST_F(SettingsTest, ProfileNamesWithSlashesRoundTrip) {
    const QStringList names{"a/b", "c\\d", "  spaced  ", "Профил; 100%"};
    {
        const auto settings = restart();
        for (const QString& name : names)
            ASSERT_TRUE(settings->AddProfile(Named(name)));
        ASSERT_TRUE(settings->SaveSettings());
    }
    const auto settings = restart();
    ASSERT_EQ(settings->ProfileCount(), 5);
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(settings->Profile(i + 1).ProfileName, names.at(i));
    RegistryStore raw(file);
    QString error;
    ASSERT_TRUE(raw.load(&error));
    // A slash taken as a separator could leave a stray key beside the profiles' own, so the parent
    // may hold just this one.
    EXPECT_EQ(raw.subkeys(ApplicationSettingsKey()), QStringList({"Profils Settings"}));
}

TEST_F(SettingsTest, DuplicateNamesAreRefusedWithoutRegardToCase) {
    const auto settings = restart();
    scripted.clear();
    EXPECT_FALSE(settings->AddProfile(Named("default profile")));
    EXPECT_EQ(settings->ProfileCount(), 1);
    EXPECT_EQ(scripted.texts(), QStringList({"Профил с Име default profile вече съществува!"}));
    EXPECT_EQ(scripted.requests[0].title, "-Проблем-");
}

// The ids are One 1, Two 2 and Three 3, with Three active. Requests to delete 0 and 3 are refused;
// deleting 1 moves Three down to 2, and the active id has to move with it.
TEST_F(SettingsTest, DeletingBelowTheActiveProfileKeepsItActive) {
    const auto settings = restart();
    for (const char* name : {"One", "Two", "Three"})
        settings->AddProfile(Named(name));
    settings->ActivateProfile(3);
    scripted.clear();

    settings->DeleteProfile(0);
    settings->DeleteProfile(3);
    settings->DeleteProfile(1);
    EXPECT_EQ(scripted.texts(), QStringList({"Default Profile не може да бъде изтрит!",
                                             "Профил Three е активен и не може да бъде изтрит!",
                                             "Профил One е изтрит!"}));
    EXPECT_EQ(scripted.requests[2].title, "-Уведомление-");
    EXPECT_EQ(settings->ActiveProfileID(), 2);
    EXPECT_EQ(settings->ActiveProfileName(), "Three");
    EXPECT_EQ(editor.entries, QStringList({"  Default Profile", "  Two", "* Three"}));
}

// A changed profile has two names until it is activated: the new one shown in the list and the old
// entry name, which stays reserved. So "old" is refused after the change and becomes free once
// ActivateProfile(1) has renamed the entry to "New".
TEST_F(SettingsTest, ChangeProfileRenamesTheListButTheEntryKeepsItsNameUntilActivation) {
    const auto settings = restart();
    settings->AddProfile(Named("Old"));
    // ChangeProfile takes its values from the form of the editor view, so a test fills in the form
    // first. The profile must be neither the default nor the active one.
    editor.form = Named("New")->WriteToForm();
    editor.form.KeysMax = "128";
    settings->ChangeProfile(1);
    EXPECT_EQ(settings->Profile(1).KeysMax, 128);
    EXPECT_EQ(editor.entries, QStringList({"* Default Profile", "  New"}));
    EXPECT_FALSE(settings->AddProfile(Named("old")));
    EXPECT_TRUE(settings->AddProfile(Named("Another")));
    settings->ActivateProfile(1);
    EXPECT_EQ(settings->ProfileEntryName(1), "New");
    EXPECT_TRUE(settings->AddProfile(Named("old")));
}

// For the default and the active profile the form is filled again with the stored values, which is
// why each attempt sets it anew.
TEST_F(SettingsTest, ChangeProfileRefusalsReloadTheEditor) {
    const auto settings = restart();
    settings->AddProfile(Named("Other"));
    settings->AddProfile(Named("Active"));
    settings->ActivateProfile(2);
    scripted.clear();
    editor.form = Named("Changed")->WriteToForm();

    settings->ChangeProfile(0);
    EXPECT_EQ(editor.form.ProfileName, "Default Profile");
    editor.form = Named("Changed")->WriteToForm();
    settings->ChangeProfile(2);
    EXPECT_EQ(editor.form.ProfileName, "Active");
    editor.form = Named("Changed")->WriteToForm();
    // One field that is no number refuses the whole change: the valid new name "Changed" is not
    // taken either.
    editor.form.UsedKeys = "много";
    settings->ChangeProfile(1);
    EXPECT_EQ(settings->Profile(1).ProfileName, "Other");
    EXPECT_EQ(scripted.texts(), QStringList({"Default Profile не може да бъде Променян!",
                                             "Активен Профил не може да бъде Променян!",
                                             "„много“ не е цяло число!"}));
}

TEST_F(SettingsTest, ActivatingAProfileDerivesItsLists) {
    const auto settings = restart();
    auto profile = Named("Sixteen", "rfid");
    profile->ProgramFunction = 16;
    profile->KeysMax = 110;
    settings->AddProfile(std::move(profile));
    // The spy is created after the load, so it counts just the change from index 3 to 2 that the
    // activation causes.
    QSignalSpy syncChanges(settings.get(), &TApplicationSettings::syncIndexChanged);
    settings->ActivateProfile(1);
    EXPECT_EQ(settings->SyncIndex(), 2);
    EXPECT_EQ(syncChanges.size(), 1);
    ASSERT_EQ(panels.captions.size(), 16);
    // Sixteen functions give sixteen captions, and the last, at index 15, carries the number 15.
    EXPECT_EQ(panels.captions.at(15), "15. Функция 15");
    EXPECT_EQ(settings->Active().KeyPositions, QStringList({"Поз.1 -   110  кл."}));
    EXPECT_TRUE(settings->Active().ModelName.isEmpty());
}

TEST_F(SettingsTest, AutomaticRecognitionIsSwitchedOnlyWhenConfirmed) {
    const auto settings = restart();
    settings->AddProfile(Named("Wired", "Net"));
    settings->ActivateProfile(1);
    // Activation sets the index from the profile, "Net" being 0, even while automatic recognition
    // is still on.
    EXPECT_EQ(settings->SyncIndex(), 0);
    scripted.clear();

    scripted.answers = {ResultNo};
    // Stands for the user's click, which has already cleared the box before the question appears.
    // After the answer No the box has to be set again to agree with the setting.
    editor.autoChecked = false;
    settings->SetAutoSettings(false);
    EXPECT_TRUE(settings->AutoSettings());
    EXPECT_TRUE(editor.autoChecked);
    EXPECT_EQ(scripted.texts(),
              QStringList({"Желаете ли автоматично разпознаване на модел да бъде деактивирано?"}));

    scripted.answers = {ResultYes};
    settings->SetAutoSettings(false);
    EXPECT_FALSE(settings->AutoSettings());
    EXPECT_EQ(settings->SyncIndex(), 0);
    EXPECT_EQ(mainView.profileLabel, "Wired");
    EXPECT_EQ(mainView.syncLabel, "Net");

    scripted.answers = {ResultYes};
    settings->SetAutoSettings(true);
    EXPECT_EQ(settings->SyncIndex(), 3);
    EXPECT_EQ(mainView.profileLabel, "Ауто/Модел");
    EXPECT_EQ(scripted.requests.last().text,
              "Желаете ли автоматично разпознаване на модел да бъде активирано?");
    // Setting the value that already holds asks nothing, so the number of requests stays the same.
    const qsizetype asked = scripted.requests.size();
    settings->SetAutoSettings(true);
    EXPECT_EQ(scripted.requests.size(), asked);
}

// The second save has to remove what the first wrote for Gone. Kept moves from 2 to 1, and a copy
// left under its former number would be reported as a duplicate at the next load, so the absence
// of requests matters too.
TEST_F(SettingsTest, SavingDropsProfilesDeletedSinceTheLastSave) {
    {
        const auto settings = restart();
        settings->AddProfile(Named("Gone"));
        settings->AddProfile(Named("Kept"));
        ASSERT_TRUE(settings->SaveSettings());
        settings->DeleteProfile(1);
        ASSERT_TRUE(settings->SaveSettings());
    }
    scripted.clear();
    const auto settings = restart();
    ASSERT_EQ(settings->ProfileCount(), 2);
    EXPECT_EQ(settings->Profile(1).ProfileName, "Kept");
    EXPECT_TRUE(scripted.requests.isEmpty());
}

TEST_F(SettingsTest, ANameThatAnotherProfileHoldsIsRefusedWhenItIsEntered) {
    const auto settings = restart();
    for (const char* name : {"Офис", "Склад", "Гараж"})
        settings->AddProfile(Named(name));
    scripted.clear();

    editor.form = settings->Profile(2).WriteToForm();
    editor.form.ProfileName = "офис";
    editor.form.KeysMax = "128";
    settings->ChangeProfile(2);
    EXPECT_EQ(settings->Profile(2).ProfileName, "Склад");
    EXPECT_EQ(settings->Profile(2).KeysMax, 999) << "nothing of the refused change is taken";
    EXPECT_EQ(editor.form.ProfileName, "офис") << "the editor keeps what the user typed";

    // A new name counts before the next activation, the old entry name as well.
    editor.form.ProfileName = "Депо";
    // Profile 3 now holds "Депо" and still has the entry name "Гараж". Both are reserved, so the
    // next three attempts, with "депо", "ДЕПО" and "гараж", are refused.
    settings->ChangeProfile(3);
    editor.form.ProfileName = "депо";
    settings->ChangeProfile(2);
    EXPECT_FALSE(settings->AddProfile(Named("ДЕПО")));
    EXPECT_FALSE(settings->AddProfile(Named("гараж")));
    EXPECT_EQ(
        scripted.texts(),
        QStringList({"Профил с Име офис вече съществува!", "Профил с Име депо вече съществува!",
                     "Профил с Име ДЕПО вече съществува!", "Профил с Име гараж вече съществува!"}));
    editor.form.ProfileName = "Склад 2";
    settings->ChangeProfile(2);
    EXPECT_EQ(settings->Profile(2).ProfileName, "Склад 2") << "its own name is no obstacle";
}

// A file with two entries of one name (from an older version, or edited by hand): the load
// takes the first, and no save drops the second or a value this program does not know.
TEST_F(SettingsTest, ASaveKeepsWhatTheLoadDidNotTake) {
    store("", {{"ActiveProfileID", "1"}, {"AutoSettings", "0"}, {"NewerSetting", "on"}});
    store("000:Default Profile", {{"ProfileName", "Default Profile"}});
    store("001:Склад", {{"ProfileName", "Склад"}, {"KeysMax", "110"}, {"Colour", "blue"}});
    store("002:склад", {{"ProfileName", "склад"}, {"KeysMax", "128"}, {"Colour", "red"}});
    // The second round shows that the entry not taken survives a save and is reported again. The
    // count grows from 2 to 3 by the profile that the first round added.
    for (int round = 0; round < 2; ++round) {
        scripted.clear();
        const auto settings = restart();
        EXPECT_EQ(scripted.texts(), QStringList({"Профил с Име склад вече съществува!"}));
        ASSERT_EQ(settings->ProfileCount(), 2 + round);
        EXPECT_EQ(settings->Profile(1).KeysMax, 110);
        settings->AddProfile(Named("Гараж " + QString::number(round)));
        ASSERT_TRUE(settings->SaveSettings());
    }
    RegistryStore raw(file);
    QString error;
    ASSERT_TRUE(raw.load(&error));
    const QStringList profiles = ProfilesKey();
    const QStringList subkeys = SortedProfileSubkeys(raw.subkeys(profiles));
    // Default Profile, "Склад", "Гараж 0", "Гараж 1" and the untaken "склад", which moves from
    // number 2 to the end.
    ASSERT_EQ(subkeys.size(), 5);
    const auto stored = [&](int at, const char* value) {
        return raw.readString(QStringList(profiles) << subkeys.at(at), value).value_or("-");
    };
    EXPECT_EQ(stored(1, "Colour"), "blue");
    EXPECT_EQ(stored(3, "ProfileName"), "Гараж 1");
    EXPECT_EQ(stored(4, "ProfileName"), "склад") << "after the profiles the load takes";
    EXPECT_EQ(stored(4, "KeysMax"), "128");
    EXPECT_EQ(stored(4, "Colour"), "red");
    EXPECT_EQ(raw.readString(ApplicationSettingsKey(), "NewerSetting"), "on");
    EXPECT_EQ(ReadInteger(raw, ApplicationSettingsKey(), "ActiveProfileID", -1), 1);
}

// Two copies of the program on one settings file, as on a day with two controllers on two
// ports: each saves what it changed, and neither undoes the other.
TEST_F(SettingsTest, TwoCopiesOnOneFileKeepEachOthersChanges) {
    {
        const auto first = restart(false);
        for (const char* name : {"Офис", "Склад", "Гараж"})
            first->AddProfile(Named(name));
        first->ActivateProfile(1);
        ASSERT_TRUE(first->SaveSettings());
    }
    const auto one = restart(false);
    const auto two = restart(false);
    ASSERT_EQ(two->ProfileCount(), 4);

    test::RecordingEditorView oneEditor;
    one->setProfileEditorView(&oneEditor);
    oneEditor.form = one->Profile(2).WriteToForm();
    oneEditor.form.KeysMax = "128";
    one->ChangeProfile(2);
    one->AddProfile(Named("Първи"));
    scripted.answers = {ResultYes};
    one->SetAutoSettings(false);
    ASSERT_TRUE(one->SaveSettings());

    two->DeleteProfile(3);
    two->AddProfile(Named("Втори"));
    ASSERT_TRUE(two->SaveSettings());
    // A second save of the first copy brings nothing back that the second deleted.
    ASSERT_TRUE(one->SaveSettings());

    scripted.clear();
    const auto after = restart(false);
    EXPECT_TRUE(scripted.texts().isEmpty()) << scripted.texts().join('|').toStdString();
    EXPECT_EQ(ProfileNames(*after),
              QStringList({"Default Profile", "Офис", "Склад", "Първи", "Втори"}));
    EXPECT_EQ(after->Profile(2).KeysMax, 128);
    EXPECT_EQ(after->ActiveProfileName(), "Офис");
    EXPECT_EQ(after->ActiveProfileID(), 1);
    EXPECT_FALSE(after->AutoSettings());
}

// The settings file is removed, emptied or cut short (a restored home folder, a sync tool,
// another program's save on a full disk) while a copy runs: that copy's next save writes every
// profile it holds, since a file that is not whole shows no other copy's deletions.
TEST_F(SettingsTest, ASaveOverAFileThatIsNotWholeDropsNoProfile) {
    const auto cutAt = [&](const QByteArray& marker, qsizetype extra) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray text = f.readAll();
        const qsizetype at = text.indexOf(marker);
        ASSERT_GT(at, 0) << marker.toStdString();
        ASSERT_TRUE(f.resize(at + extra));
    };
    const std::vector<std::pair<const char*, std::function<void()>>> damages = {
        {"removed", [&] { ASSERT_TRUE(QFile::remove(file)); }},
        {"emptied", [&] { ASSERT_TRUE(QFile(file).resize(0)); }},
        {"cut before a profile",
         [&] {
             cutAt("[Software\\Vorn\\ZRT\\3.0\\Application Settings\\Profils Settings\\002", 0);
         }},
        {"cut inside a profile", [&] { cutAt("ProfileName=Site B", 26); }},
        {"cut after the last profile", [&] { cutAt("ProfileCount", 0); }},
    };
    for (const auto& [damage, apply] : damages) {
        SCOPED_TRACE(damage);
        QFile::remove(file);
        {
            const auto first = restart(false);
            for (const char* name : {"Site A", "Site B", "Site C"})
                first->AddProfile(Named(name));
            ASSERT_TRUE(first->SaveSettings());
        }
        const auto running = restart(false);
        ASSERT_EQ(running->ProfileCount(), 4);
        apply();
        running->AddProfile(Named("Site D"));
        ASSERT_TRUE(running->SaveSettings());

        scripted.clear();
        const auto after = restart(false);
        EXPECT_TRUE(scripted.texts().isEmpty()) << scripted.texts().join('|').toStdString();
        EXPECT_EQ(ProfileNames(*after),
                  QStringList({"Default Profile", "Site A", "Site B", "Site C", "Site D"}));
        EXPECT_EQ(after->Profile(0), running->Profile(0));
        EXPECT_EQ(after->Profile(2), running->Profile(2));
    }
}

// A file that another program wrote without the Default Profile: the Default Profile still
// holds position 0, where nothing can change or delete it.
TEST_F(SettingsTest, AFileWithoutTheDefaultProfileLoadsItFirst) {
    store("", {{"ActiveProfileID", "1"}});
    store("000:Site A", {{"ProfileName", "Site A"}});
    store("001:Site B", {{"ProfileName", "Site B"}});
    const auto settings = restart();
    EXPECT_EQ(scripted.texts(), QStringList({"Във файла с настройките " + file +
                                             " няма Default Profile! Зареден е Default Profile "
                                             "с подразбиращите се стойности."}));
    ASSERT_EQ(settings->ProfileCount(), 3);
    TProfiles defaults;
    defaults.SetDefaults();
    EXPECT_EQ(settings->Profile(0), defaults);
    EXPECT_EQ(settings->ActiveProfileName(), "Site B") << "the stored active profile stays active";
    EXPECT_EQ(settings->ActiveProfileID(), 2);

    store("", {{"ActiveProfileID", "0"}});
    store("002:Default Profile", {{"ProfileName", "Default Profile"}, {"KeysMax", "128"}});
    scripted.clear();
    const auto moved = restart();
    EXPECT_TRUE(scripted.texts().isEmpty());
    ASSERT_EQ(moved->ProfileCount(), 3);
    EXPECT_EQ(moved->Profile(0).KeysMax, 128) << "the stored Default Profile is moved first";
    EXPECT_EQ(moved->ActiveProfileName(), "Site A");
}

// A copy that activates another profile makes it the active one of the file, wherever the
// other copy's changes put it.
TEST_F(SettingsTest, TheActiveProfileIsFoundByNameAfterTheOtherCopysChanges) {
    {
        const auto first = restart(false);
        for (const char* name : {"Офис", "Склад", "Гараж"})
            first->AddProfile(Named(name));
        ASSERT_TRUE(first->SaveSettings());
    }
    const auto one = restart(false);
    const auto two = restart(false);
    // The deletion moves "Гараж" from 3 to 2 in the file, while the second copy still knows it as
    // 3. Saving that number as it stands would point past the three remaining profiles, and the
    // next load would fall back to the Default Profile.
    one->DeleteProfile(1);
    ASSERT_TRUE(one->SaveSettings());
    two->ActivateProfile(3);
    ASSERT_TRUE(two->SaveSettings());

    const auto after = restart(false);
    ASSERT_EQ(after->ProfileCount(), 3);
    EXPECT_EQ(after->ActiveProfileName(), "Гараж");
    EXPECT_EQ(after->ActiveProfileID(), 2);
}

// While another copy writes the file, a save waits for it and then starts from what it wrote.
TEST_F(SettingsTest, ASaveWaitsForTheOtherCopysWriteAndKeepsIt) {
    const auto settings = restart(false);
    settings->AddProfile(Named("Офис"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    QLockFile otherCopy(file + ".lock");
    ASSERT_TRUE(otherCopy.tryLock(0));
    // The other copy read the file before this one saves, and writes it after.
    RegistryStore other(file);
    QString error;
    ASSERT_TRUE(other.load(&error));
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.writeString(ProfilesKey() << "000:Склад", "ProfileName", "Склад");
        QString failure;
        EXPECT_TRUE(other.save(&failure));
        otherCopy.unlock();
    });
    const bool saved = settings->SaveSettings();
    writer.join();
    ASSERT_TRUE(saved);

    const auto after = restart(false);
    EXPECT_EQ(ProfileNames(*after), QStringList({"Default Profile", "Офис", "Склад"}));
}

TEST_F(SettingsTest, AFailedSaveIsReported) {
    const auto settings = restart();
    // A folder at the path of the settings file makes the write fail whatever the user's rights
    // are. It is made after the load, which would otherwise meet it too.
    ASSERT_TRUE(QDir().mkpath(file));
    scripted.clear();
    EXPECT_FALSE(settings->SaveSettings());
    ASSERT_EQ(scripted.requests.size(), 1);
    EXPECT_TRUE(
        scripted.requests[0].text.startsWith("Настройките не могат да бъдат записани в " + file));
}

TEST(RegistryLayout, SubkeysSortByTheirNumber) {
    EXPECT_EQ(ProfileSubkeyName(0, "Default Profile"), "000:Default Profile");
    EXPECT_EQ(ProfileSubkeyName(1000, "x"), "1000:x");
    // Numbers are compared by value, so 999 comes before 1000, and "010" and "10" rank together as
    // ten. A subkey without a number goes to the end.
    EXPECT_EQ(SortedProfileSubkeys({"1000:a", "hand made", "999:b", "000:c", "010:d", "10:e"}),
              QStringList({"000:c", "010:d", "10:e", "999:b", "1000:a", "hand made"}));
}

} // namespace
