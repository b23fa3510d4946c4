#include "SettingsFixtures.h"
#include "settings/ApplicationSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zrt::settings;
using zrt::dialogs::ScopedDialogs;
using zrt::dialogs::ScriptedDialogs;

namespace {

// Closing sentence shared by the similar-model and missing-model messages. The literals it is
// appended to end in a space, which the comparison depends on.
const QString Advice =
    QStringLiteral("Моля истеглете си последната версия от сайта на фирма Vorn!");

class ApplyModelTest : public ::testing::Test {
protected:
    ApplyModelTest() {
        // The views are registered before loading so that they are present for whatever the load
        // sends. The dialog log is emptied afterwards, so a request count of 1 in a test means one
        // dialog from ApplyModel itself.
        settings.setActiveProfileView(&mainView);
        settings.setFunctionPanelsView(&panels);
        settings.setMaintenanceRowsView(&maintenance);
        settings.LoadSettings();
        scripted.clear();
        // Baseline taken after the load, because loading may already have refreshed the main view.
        mainUpdates = mainView.updates;
    }

    const ActiveSettings& active() const { return settings.Active(); }

    ScriptedDialogs scripted;
    // Declared after scripted because it binds to it, and destroyed before it for the same reason.
    ScopedDialogs installed{scripted};
    QTemporaryDir dir;
    ModelsDatabase database = test::ShippedModels();
    test::RecordingMainView mainView;
    test::RecordingPanelsView panels;
    test::RecordingMaintenanceView maintenance;
    // Declared after the folder, database and views, so it is built from finished objects and
    // destroyed before them. Edits made to database after construction still reach it, which
    // NamesOfNoTableGiveNothing relies on.
    TApplicationSettings settings{dir.filePath("settings.ini"), database};
    int mainUpdates = 0;
};

TEST_F(ApplyModelTest, AnExactModelIsCopiedWithANotice) {
    settings.ApplyModel("A100-0100");
    // An assertion that stops the test, since the next lines index the first request.
    ASSERT_EQ(scripted.requests.size(), 1);
    EXPECT_EQ(scripted.requests[0].title, "-Уведомление-");
    EXPECT_EQ(scripted.requests[0].text, QStringLiteral("Зареден е профил за модел A100-0100!"));

    EXPECT_EQ(active().ModelName, "A100-0100");
    EXPECT_EQ(active().Synchronization, "Auto");
    EXPECT_EQ(active().KeysMax, 999);
    EXPECT_EQ(active().KeyLength, 8);
    EXPECT_EQ(active().UsedKeys, -1);
    EXPECT_TRUE(active().Timer && active().Memory && active().Parameters &&
                active().ProblemsAndReminders && active().Profilactic);
    EXPECT_EQ(active().FunctionTableName, "T1");
    EXPECT_EQ(active().ProphylaxisType, "1");
    EXPECT_EQ(active().ProgramFunction, 24);
    ASSERT_EQ(panels.captions.size(), 24);
    EXPECT_EQ(panels.captions.first(), QStringLiteral("  0.  Автоматичен  режим"));
    EXPECT_EQ(panels.captions.at(23), QStringLiteral("23.  Функция  23"));
    EXPECT_EQ(active().CriteriaFlags.size(), 10);
    EXPECT_EQ(active().CounterFlags.size(), 13);
    EXPECT_EQ(maintenance.criteria, QList<bool>(10, true));
    EXPECT_EQ(maintenance.counters, QList<bool>(13, true));
    ASSERT_EQ(active().KeyPositions.size(), 8);
    // Position numbers start at 0, so index 6 holds caption 6. Spaces inside the caption are
    // doubled, and the bracketed figure comes from the model's memory layout.
    EXPECT_EQ(active().KeyPositions.at(6), QStringLiteral("Поз.  6  -  999  кл.  (  100  памет)"));
}

// The model's own link type, Net here, goes into the active settings, while the selected link
// index, the profile identity and the main view's update count stay as they were after loading.
TEST_F(ApplyModelTest, ChangesNeitherTheProfileNorTheLinkTypeNorTheLabels) {
    const int syncIndex = settings.SyncIndex();
    settings.ApplyModel("A128-0100");
    EXPECT_EQ(active().Synchronization, "Net");
    EXPECT_EQ(settings.SyncIndex(), syncIndex);
    EXPECT_EQ(settings.ActiveProfileID(), 0);
    EXPECT_EQ(settings.ActiveProfileName(), "Default Profile");
    EXPECT_TRUE(settings.AutoSettings());
    EXPECT_EQ(mainView.updates, mainUpdates);
}

// A100-0103 has no entry, so the nearest model is loaded. The message names both, and ModelName
// holds the one actually loaded, A100-0100, rather than the one requested.
TEST_F(ApplyModelTest, ASimilarModelIsNamedInAProblemAndThenCopied) {
    settings.ApplyModel("A100-0103");
    ASSERT_EQ(scripted.requests.size(), 1);
    EXPECT_EQ(scripted.requests[0].title, "-Проблем-");
    EXPECT_EQ(scripted.requests[0].text,
              QStringLiteral("Няма профил с настройки за система A100-0103 зареден е "
                             "най-близкият до него A100-0100! Възможно е при работа с програмата "
                             "да имате проблеми с някой функции и възможности! ") +
                  Advice);
    EXPECT_EQ(active().ModelName, "A100-0100");
    EXPECT_EQ(active().ProgramFunction, 24);
}

TEST_F(ApplyModelTest, AMissingModelFallsBackToTheDefaultProfile) {
    // Loading a full model first makes the fallback prove that it resets things: KeysMax must drop
    // from 999 to 64, and the 24 captions must disappear from the panels.
    settings.ApplyModel("A100-0100");
    // Drops the notice of the first load, so that requests[0] below belongs to the fallback.
    scripted.clear();
    settings.ApplyModel("F999-0001");
    ASSERT_EQ(scripted.requests.size(), 1);
    EXPECT_EQ(scripted.requests[0].text,
              QStringLiteral("Няма профил с настройки за система F999-0001 или подобен на него! "
                             "Зареден е стандартен Профил с ограничена функционалност! ") +
                  Advice);
    EXPECT_TRUE(active().ModelName.isEmpty());
    EXPECT_EQ(active().KeysMax, 64);
    EXPECT_EQ(active().ProgramFunction, 0);
    EXPECT_TRUE(panels.captions.isEmpty());
    EXPECT_EQ(settings.ActiveProfileID(), 0);
}

TEST_F(ApplyModelTest, TwentyProgrammableFunctionsShowTwentyPanels) {
    settings.ApplyModel("B200-0100");
    EXPECT_EQ(active().FunctionTableName, "T5");
    EXPECT_EQ(active().ProgramFunction, 20);
    EXPECT_EQ(panels.captions.size(), 20);
    EXPECT_EQ(active().Synchronization, "RFID");
    EXPECT_EQ(active().KeyLength, 16);
}

TEST_F(ApplyModelTest, NoMaintenanceLeavesTheMaintenanceRowsAsTheyWere) {
    settings.ApplyModel("A064-0100");
    EXPECT_FALSE(active().Profilactic);
    EXPECT_TRUE(active().ProphylaxisType.isEmpty());
    EXPECT_TRUE(active().CriteriaFlags.isEmpty());
    // Zero calls also covers registration and loading, as the fixture does not reset this counter.
    // Without maintenance the view is left alone instead of being sent lists of false.
    EXPECT_EQ(maintenance.calls, 0);
    EXPECT_FALSE(active().Memory);
    EXPECT_FALSE(active().Timer);
    EXPECT_EQ(active().KeyPositions, QStringList({QStringLiteral("Поз.1 -   64  кл.")}));
}

TEST_F(ApplyModelTest, AMaintenanceTypeShowsOnlyItsRows) {
    settings.ApplyModel("A064-0110");
    EXPECT_EQ(active().ProphylaxisType, "3");
    // The lists keep their full length of 10 criteria and 13 counters whatever the type. Type 3
    // turns on the first criterion and six counters, and the other rows are sent as false.
    EXPECT_EQ(maintenance.criteria,
              QList<bool>({true, false, false, false, false, false, false, false, false, false}));
    EXPECT_EQ(maintenance.counters.count(true), 6);
}

TEST_F(ApplyModelTest, NamesOfNoTableGiveNothing) {
    // Row 7 must be the row of A128-0100 in the shipped grid; if rows are inserted before it, this
    // index has to move too. A type is still named here, so unlike the model without maintenance,
    // the view does receive lists, all of them false.
    database.Models.set(7, ModelColumn::Prophylaxis, "9");
    database.Models.set(7, ModelColumn::FunctionTable, "T9");
    database.Models.set(7, ModelColumn::Memory, "MEM0");
    settings.ApplyModel("A128-0100");
    EXPECT_EQ(maintenance.criteria, QList<bool>(10, false));
    EXPECT_EQ(maintenance.counters, QList<bool>(13, false));
    EXPECT_EQ(active().ProgramFunction, 0);
    EXPECT_TRUE(active().KeyPositions.isEmpty());
}

// A view registered after ApplyModel is filled at registration from the last result, with no
// second ApplyModel call. The earlier views serve as the expected values.
TEST_F(ApplyModelTest, WindowsRegisteredLaterTakeTheLastShape) {
    settings.ApplyModel("A064-0110");
    test::RecordingPanelsView laterPanels;
    test::RecordingMaintenanceView laterMaintenance;
    settings.setFunctionPanelsView(&laterPanels);
    settings.setMaintenanceRowsView(&laterMaintenance);
    EXPECT_EQ(laterPanels.captions, panels.captions);
    EXPECT_EQ(laterPanels.captions.size(), 16);
    EXPECT_EQ(laterMaintenance.criteria, maintenance.criteria);
    EXPECT_EQ(laterMaintenance.counters, maintenance.counters);
}

TEST_F(ApplyModelTest, AModelWithoutFunctionTableHasNoFunctions) {
    settings.ApplyModel("C300-0200");
    EXPECT_EQ(active().ProgramFunction, 0);
    EXPECT_TRUE(active().FunctionNames.isEmpty());
    EXPECT_EQ(panels.captions, QStringList());
}

} // namespace
