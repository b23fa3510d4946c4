// The service menu as a technician uses it in the whole program: a profile made from a model row
// and activated, a new function table and a new model saved with the settings, and after a new
// start the new model applied to a simulated controller of that model.
#include "SettingsFixtures.h"
#include "SimProcess.h"
#include "WhenShown.h"
#include "app/MainWindow.h"
#include "app/ProgramStart.h"
#include "keys/core/UsersFileIo.h"
#include "service/FunctionTableEditorWindow.h"
#include "service/GridView.h"
#include "service/ModelEditorWindow.h"
#include "service/ModelsList.h"
#include "service/ServiceMenu.h"
#include "settings/ApplicationSettings.h"
#include "settings/ModelsDatabase.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using namespace zrt;
using namespace zrt::service;
using dialogs::ResultYes;
using dialogs::test::whenShown;

namespace {

class TechnicianRoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(dataDir));
        ASSERT_TRUE(QFile::copy(settings::test::ShippedModelsFile(), dataDir + "/ZRT.ini"));
        QFile::setPermissions(dataDir + "/ZRT.ini", QFile::ReadOwner | QFile::WriteOwner);
        // The users file of an earlier run: without one the start reports it with the program's
        // own message dialog, before the scripted responder is in place.
        ASSERT_FALSE(keys::SaveUsersLst(dataDir + "/Users.lst", {}).has_value());
        // The settings of an earlier run, so that the start asks nothing.
        dialogs::ScopedDialogs quiet(scripted);
        settings::ModelsDatabase database;
        settings::TApplicationSettings stored(settingsFile, database);
        stored.LoadSettings();
        ASSERT_TRUE(stored.SaveSettings());
        scripted.clear();
    }

    // The program as it starts, with the scripted responder in place of the message dialog.
    void StartProgram() {
        program = std::make_unique<app::ProgramStart>(
            app::StartOptions{sim.LinkPath(), dataDir, settingsFile});
        dialogs::installDialogs(&scripted);
        menu = program->MainWindow().findChild<TForm5*>();
        ASSERT_NE(menu, nullptr);
        modelEditor = menu->findChild<TForm7*>();
        tableEditor = menu->findChild<TForm9*>();
        ASSERT_NE(modelEditor, nullptr);
        ASSERT_NE(tableEditor, nullptr);
    }

    QToolButton* Toolbar(app::ToolbarAction action) const {
        return program->MainWindow().Controls().toolbarButton(action);
    }
    const ServiceMenuControls& c() const { return menu->Controls(); }
    void Answer(QList<int> answers) {
        scripted.clear();
        scripted.answers = std::move(answers);
    }

    testsim::SimProcess sim{{"--model", "D400-0100", "--no-pacing"}};
    QTemporaryDir dir;
    QString dataDir = dir.filePath("data");
    QString settingsFile = dir.filePath("settings.ini");
    dialogs::ScriptedDialogs scripted;
    std::unique_ptr<app::ProgramStart> program;
    TForm5* menu = nullptr;
    TForm7* modelEditor = nullptr;
    TForm9* tableEditor = nullptr;
};

TEST_F(TechnicianRoundTest, AProfileAModelAndATableSurviveARestartAndTheModelIsApplied) {
    ASSERT_TRUE(sim.IsReady()) << sim.ErrorText().toStdString();
    StartProgram();

    // "Сервиз" opens the service menu.
    ASSERT_TRUE(Toolbar(app::ToolbarAction::ServiceMenu)->isEnabled());
    whenShown(*menu, [&] { c().BitBtn2->click(); });
    Toolbar(app::ToolbarAction::ServiceMenu)->click();
    EXPECT_FALSE(menu->isVisible());

    // 1. A profile from the row of A064-0100 (no clock, no memory), activated. The toolbar
    // refuses what the profile lacks (stand-ins for the feature windows show that it opens the
    // rest).
    QStringList opened;
    for (const auto action :
         {app::ToolbarAction::Memory, app::ToolbarAction::Clock, app::ToolbarAction::Parameters})
        program->MainWindow().SetWindowOpener(action, [&opened, action](QWidget*) {
            opened.append(QString::number(static_cast<int>(action)));
        });
    const auto pressAll = [&] {
        opened.clear();
        for (const auto action : {app::ToolbarAction::Memory, app::ToolbarAction::Clock,
                                  app::ToolbarAction::Parameters})
            Toolbar(action)->click();
    };
    pressAll();
    EXPECT_EQ(opened.size(), 1) << "the Default Profile has neither memory nor clock";
    MoveCursorToRow(c().StringGrid1, 1); // A100-0100: clock and memory
    Answer({ResultYes, ResultYes});
    c().SpeedButton3->click();
    c().SpeedButton13->click();
    Answer({ResultYes, ResultYes});
    c().SpeedButton5->click();
    EXPECT_EQ(program->MainWindow().Controls().Label12->text(), "A100-0100");
    pressAll();
    EXPECT_EQ(opened.size(), 3);

    MoveCursorToRow(c().StringGrid1, 4);
    Answer({ResultYes, ResultYes, ResultYes});
    c().SpeedButton3->click();
    c().SpeedButton13->click();
    c().SpeedButton5->click(); // no question about recognition: it is off already
    EXPECT_EQ(program->MainWindow().Controls().Label12->text(), "A064-0100");
    EXPECT_EQ(c().Label8->text(), "A064-0100");
    Answer({});
    pressAll();
    EXPECT_EQ(opened.size(), 1) << "parameters only";
    EXPECT_EQ(scripted.texts(),
              QStringList({"За Tози Модел/Профил менюто \"Памет\" не е активно!",
                           "За Tози Модел/Профил менюто \"Часовник\" не е активно!"}));

    // 2. A new function table T6 and a model D400-0100 that uses it; both saved.
    whenShown(*tableEditor, [&] {
        const TableEditorControls& e = tableEditor->Controls();
        for (int position = 1; position <= 2; ++position) {
            e.SpinEdit2->setValue(position);
            e.ComboBox1->setCurrentIndex(0);
            e.Edit1->setText(QStringLiteral("Склад %1").arg(position));
            e.SpeedButton1->click();
        }
        e.SpeedButton10->click();
    });
    Answer({ResultYes});
    c().SpeedButton23->click();
    whenShown(*modelEditor, [&] {
        const ModelEditorControls& e = modelEditor->Controls();
        e.Edit1->setText("D400");
        e.Edit2->setText("0100");
        const QStringList values{"128", "да", "8", "MEM128", "да", "T6", "2", "да", "да", "Net"};
        for (int i = 0; i < values.size(); ++i)
            e.boxes.at(i)->setCurrentText(values.at(i));
        e.SpeedButton10->click();
    });
    Answer({ResultYes});
    c().SpeedButton6->click();
    Answer({ResultYes});
    c().SpeedButton8->click();
    Answer({ResultYes});
    c().SpeedButton2->click();
    EXPECT_EQ(scripted.texts(), QStringList({"Желаете ли записване на настройките?"}));

    // 3. A new start: the profile, the model and the table are there, and the model is applied
    // when a controller of that model connects.
    program.reset();
    StartProgram();
    settings::TApplicationSettings& settings = program->Settings();
    EXPECT_EQ(program->MainWindow().Controls().Label12->text(), "A064-0100");
    const settings::Grid& models = settings::test::ShippedModels().Models;
    EXPECT_EQ(c().StringGrid1->model()->rowCount(), models.rowCount());
    EXPECT_EQ(c().StringGrid2->model()->headerData(11, Qt::Horizontal).toString(), "T6");
    Answer({});
    program->MainWindow().Controls().SpeedButton1->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return settings.Active().ModelName == "D400-0100"; }, 20000))
        << scripted.texts().join('\n').toStdString();
    EXPECT_TRUE(scripted.texts().contains("Зареден е профил за модел D400-0100!"));
    EXPECT_EQ(settings.Active().FunctionNames, QStringList({"Склад 1", "Склад 2"}));
    EXPECT_EQ(settings.Active().KeysMax, 128);
    EXPECT_TRUE(settings.Active().Memory);
    program.reset();
}

} // namespace
