/*
 * Drives the service menu and its two editor windows through their own widgets, on a temporary
 * copy of the shipped models database, and checks the questions asked, the entries shown and the
 * data stored. A test queues answers in the scripted responder, clicks a button, then compares the
 * recorded messages with the exact Bulgarian texts. For an editor window, whenShown gets a
 * callback before the click that opens the window; the callback works the editor and closes it,
 * and the checks on the database follow the click. Recorded messages pile up until a test clears
 * them.
 */
#include "service/ServiceMenu.h"
#include "SettingsFixtures.h"
#include "WhenShown.h"
#include "service/FunctionTableEditorWindow.h"
#include "service/GridView.h"
#include "service/ModelEditorWindow.h"
#include "service/ModelsList.h"
#include "service/ProfileListBox.h"
#include "settings/ApplicationSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zrt::service;
using zrt::dialogs::ResultNo;
using zrt::dialogs::ResultYes;
using zrt::dialogs::ScopedDialogs;
using zrt::dialogs::ScriptedDialogs;
using zrt::dialogs::test::whenShown;
using zrt::settings::Grid;
using zrt::settings::ModelsDatabase;
using zrt::settings::TApplicationSettings;
using zrt::settings::test::RecordingMainView;
using zrt::settings::test::ShippedModelsFile;

namespace {

// A file that cannot be opened gives an empty array, the same result as an empty file.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Puts `initial` into the entry, the cursor at `at`, and types `keys` there as a person does.
QString TypeAt(QLineEdit* entry, const QString& initial, int at, const QString& keys) {
    entry->setText(initial);
    entry->setFocus();
    // The cursor is placed last because setText leaves it at the end of the text, where the keys
    // would otherwise land.
    entry->setCursorPosition(at);
    QTest::keyClicks(entry, keys);
    return entry->text();
}

// Replaces the whole text of the entry by typing `keys`.
void TypeOver(QLineEdit* entry, const QString& keys) {
    entry->setFocus();
    // With everything selected, the first key typed replaces the old text and the rest follow it.
    entry->selectAll();
    QTest::keyClicks(entry, keys);
}

// A user's choice in a box: the item becomes current and the box says it was chosen.
void Choose(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    // A failed ASSERT returns from this helper only; the calling test carries on with the box
    // unchanged.
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand for the slots that listen to it.
    emit box->activated(index);
}

// Member order matters. The menu holds the database and the settings handed to it, so both are
// declared before it and outlive it; the responder likewise outlives the object that installs it,
// and the directory comes before the paths built from it. The two editors get the menu as their
// parent, and nothing here deletes them.
class ServiceMenuTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the menu already exists when the models are read
    // and the settings loaded. The editors are handed over after that, and the recordings are
    // cleared last, so that a test sees only the messages it causes itself.
    ServiceMenuTest() {
        QFile::copy(ShippedModelsFile(), modelsFile);
        // QFile::copy takes the permissions along, so a read-only source would give a copy that
        // the saving tests could not write.
        QFile::setPermissions(modelsFile, QFile::ReadOwner | QFile::WriteOwner);
        database.ReadSettingsFromIniFile(modelsFile);
        settings.setActiveProfileView(&mainView);
        settings.LoadSettings();
        menu.SetEditors(modelEditor, tableEditor);
        scripted.clear();
    }
    // The settings are declared before mainView and so outlive it; the view is detached here to
    // leave them no pointer to a destroyed object.
    ~ServiceMenuTest() override { settings.setActiveProfileView(nullptr); }

    const ServiceMenuControls& c() const { return menu.Controls(); }
    // An entry begins with "* " for the active profile and with two spaces for another one, so a
    // comparison checks the mark as well as the name.
    QStringList Entries() const {
        QStringList entries;
        for (int i = 0; i < c().ComboBox6->count(); ++i)
            entries.append(c().ComboBox6->itemText(i));
        return entries;
    }
    void SelectModelRow(int row) { MoveCursorToRow(c().StringGrid1, row); }
    // Row 0 of the database grid is the heading, so models start at row 1 and model row 7 is row 6
    // in the view.
    QStringList VisibleCodes() const {
        QStringList codes;
        for (int row = 1; row < database.Models.rowCount(); ++row)
            if (!c().StringGrid1->isRowHidden(row - 1))
                codes.append(ModelCode(database.Models, row));
        return codes;
    }

    // Adds a profile named `name` with the editor as it stands.
    void AddProfile(const QString& name) {
        // One answer is queued, for the question whether to add the profile. A name that is
        // refused leaves its message as the last recorded text.
        c().Edit1->setText(name);
        scripted.answers = {ResultYes};
        c().SpeedButton13->click();
    }

    ScriptedDialogs scripted;
    ScopedDialogs installed{scripted};
    QTemporaryDir dir;
    QString modelsFile = dir.filePath("ZRT.ini");
    QString settingsFile = dir.filePath("settings.ini");
    ModelsDatabase database;
    TApplicationSettings settings{settingsFile, database};
    RecordingMainView mainView;
    TForm5 menu{database, settings, modelsFile};
    TForm7* modelEditor = new TForm7(&menu);
    TForm9* tableEditor = new TForm9(&menu);
};

// While automatic recognition is on, the label shows "Ауто/Модел" in place of a profile name. The
// colour depends on the two leading characters of an entry: red for the star, blue for two spaces,
// black for a text with neither.
TEST_F(ServiceMenuTest, TheProfileListShowsTheActiveEntryAndItsLabels) {
    EXPECT_EQ(Entries(), QStringList({"* Default Profile"}));
    EXPECT_EQ(c().Label8->text(), "Ауто/Модел");
    EXPECT_TRUE(c().CheckBox6->isChecked());
    EXPECT_EQ(ProfileEntryColour("* Default Profile"), QColor(Qt::red));
    EXPECT_EQ(ProfileEntryColour("  Склад"), QColor(Qt::blue));
    EXPECT_EQ(ProfileEntryColour("Друг"), QColor(Qt::black));
}

TEST_F(ServiceMenuTest, AProfileIsAddedActivatedAndTheMainWindowFollows) {
    c().Edit1->clear();
    c().SpeedButton13->click();
    EXPECT_EQ(scripted.texts(), QStringList({"Въведете име на Профила!"}));
    EXPECT_EQ(scripted.requests.first().title, "-Проблем-");

    scripted.clear();
    // Choosing the maximum also sets the number of used keys, which is why both fields of the
    // stored profile are expected to be 128.
    Choose(c().ComboBox3, "128");
    AddProfile("Склад");
    EXPECT_EQ(scripted.texts(), QStringList({"Желаете ли Профил Склад да бъде добавен?"}));
    EXPECT_EQ(Entries(), QStringList({"* Default Profile", "  Склад"}));
    EXPECT_EQ(c().ComboBox6->currentIndex(), 1);
    EXPECT_EQ(settings.Profile(1).KeysMax, 128);
    EXPECT_EQ(settings.Profile(1).UsedKeys, 128);

    scripted.clear();
    // The answers are used in the order of the questions: the first activates the profile, the
    // second switches recognition off.
    scripted.answers = {ResultYes, ResultYes};
    c().SpeedButton5->click();
    EXPECT_EQ(scripted.texts(),
              QStringList({"Желаете ли Профил Склад да бъде активиран?",
                           "Желаете ли автоматично разпознаване на модел да бъде деактивирано?"}));
    EXPECT_EQ(Entries(), QStringList({"  Default Profile", "* Склад"}));
    EXPECT_EQ(settings.ActiveProfileID(), 1);
    EXPECT_FALSE(settings.AutoSettings());
    EXPECT_FALSE(c().CheckBox6->isChecked());
    EXPECT_EQ(c().Label8->text(), "Склад");
    EXPECT_EQ(mainView.profileLabel, "Склад");
    EXPECT_EQ(settings.Active().KeysMax, 128);

    // Declining to switch recognition off keeps it on, and the labels say so.
    scripted.clear();
    scripted.answers = {ResultYes};
    c().CheckBox6->click();
    EXPECT_TRUE(settings.AutoSettings());
    EXPECT_EQ(mainView.profileLabel, "Ауто/Модел");
    c().ComboBox6->setCurrentIndex(0);
    // The two answers act separately: Yes moves the star to Default Profile, while No leaves
    // recognition on.
    scripted.answers = {ResultYes, ResultNo};
    c().SpeedButton5->click();
    EXPECT_TRUE(c().CheckBox6->isChecked());
    EXPECT_EQ(Entries(), QStringList({"* Default Profile", "  Склад"}));
}

TEST_F(ServiceMenuTest, TheProfileButtonsAskAndRefuseAsTheSettingsSay) {
    AddProfile("Склад");
    // Names are compared without regard to case, so "склад" collides with "Склад" and the count
    // stays at two.
    AddProfile("склад");
    EXPECT_EQ(scripted.texts().last(), "Профил с Име склад вече съществува!");
    ASSERT_EQ(settings.ProfileCount(), 2);

    // The steps run in order on the same profiles. The question comes before the refusal, so
    // Default Profile is refused only after a Yes. The declined deletion has to precede the
    // accepted one, which removes the profile both of them need.
    const struct {
        int selected;
        QPushButton* button;
        QList<int> answers;
        QStringList texts;
    } cases[] = {
        {0,
         c().SpeedButton20,
         {ResultYes},
         {"Желаете ли Профил Default Profile да бъде изтрит?",
          "Default Profile не може да бъде изтрит!"}},
        {0,
         c().SpeedButton15,
         {ResultYes},
         {"Желаете ли Профил склад да бъде променен?",
          "Default Profile не може да бъде Променян!"}},
        {1, c().SpeedButton20, {ResultNo}, {"Желаете ли Профил Склад да бъде изтрит?"}},
        {1,
         c().SpeedButton20,
         {ResultYes},
         {"Желаете ли Профил Склад да бъде изтрит?", "Профил Склад е изтрит!"}},
    };
    for (const auto& step : cases) {
        c().ComboBox6->setCurrentIndex(step.selected);
        // The name is typed after the entry is selected, so the question about a change names the
        // typed "склад" although Default Profile is the selected entry.
        c().Edit1->setText("склад");
        scripted.clear();
        scripted.answers = step.answers;
        step.button->click();
        EXPECT_EQ(scripted.texts(), step.texts);
    }
    EXPECT_EQ(Entries(), QStringList({"* Default Profile"}));

    // With nothing selected the profile buttons do nothing.
    c().ComboBox6->setCurrentIndex(-1);
    scripted.clear();
    for (QPushButton* button : {c().SpeedButton5, c().SpeedButton20, c().SpeedButton15})
        button->click();
    EXPECT_TRUE(scripted.requests.isEmpty());
}

// A No discards every edit made here: the name returns to "Склад" and the box from "24" to "0",
// the value it had when the profile was stored. The new name therefore has to be typed again
// before the change is accepted.
TEST_F(ServiceMenuTest, AChangeDeclinedPutsTheStoredProfileBackIntoTheEditor) {
    AddProfile("Склад");
    c().Edit1->setText("Нов склад");
    Choose(c().ComboBox5, "24");
    scripted.answers = {ResultNo};
    c().SpeedButton15->click();
    EXPECT_EQ(c().Edit1->text(), "Склад");
    EXPECT_EQ(c().ComboBox5->currentText(), "0");

    c().Edit1->setText("Нов склад");
    scripted.answers = {ResultYes};
    c().SpeedButton15->click();
    EXPECT_EQ(settings.Profile(1).ProfileName, "Нов склад");
    EXPECT_EQ(Entries().last(), "  Нов склад");
}

// A used number above the maximum is refused with a message and the box returns to the last valid
// value: with a maximum of 128, choosing 256 gives 128 again, while 64 is accepted.
TEST_F(ServiceMenuTest, UsedKeysFollowTheMaximumAndNeverExceedIt) {
    Choose(c().ComboBox3, "128");
    EXPECT_EQ(c().ComboBox4->currentText(), "128");
    Choose(c().ComboBox4, "256");
    EXPECT_EQ(
        scripted.plainMessages,
        QStringList({"Не може да въвеждате брой ползвани ключове по-голям на максималният!"}));
    EXPECT_EQ(c().ComboBox4->currentText(), "128");
    Choose(c().ComboBox4, "64");
    // Still the single message from the refused 256; choosing 64 added none.
    EXPECT_EQ(scripted.plainMessages.size(), 1);
    EXPECT_EQ(c().ComboBox4->currentText(), "64");
}

TEST_F(ServiceMenuTest, CopyingAModelIntoTheEditorKeepsTheFunctionsOfATableItDoesNotKnow) {
    // Chosen beforehand so that the check after the copy can tell a box left alone from one that
    // was reset.
    Choose(c().ComboBox5, "8");
    SelectModelRow(9); // B200-0100, table T5
    scripted.answers = {ResultYes};
    c().SpeedButton3->click();
    EXPECT_EQ(
        scripted.texts(),
        QStringList({"Желаете ли Настроките за Модел B200-0100 да бъдат копирани в Профил?"}));
    EXPECT_EQ(c().Edit1->text(), "B200-0100");
    EXPECT_EQ(c().ComboBox1->currentText(), "RFID");
    EXPECT_EQ(c().ComboBox2->currentText(), "16 byte");
    EXPECT_EQ(c().ComboBox3->currentText(), "999");
    EXPECT_EQ(c().ComboBox5->currentText(), "8");
    // Copying fills the editor only; a profile comes into being when it is added with
    // SpeedButton13.
    EXPECT_EQ(settings.ProfileCount(), 1);
}

TEST_F(ServiceMenuTest, TheFilterShowsTheModelsWhoseCodeBeginsAsTyped) {
    c().MaskEdit1->setFocus();
    QTest::keyClicks(c().MaskEdit1, "a1");
    // The entry turns letters into capitals and shows blanks for the untyped places of the mask.
    // Those blanks do not take part in the match: "A1" finds A100 to A128 but not A064.
    EXPECT_EQ(c().MaskEdit1->displayText(), "A1  -    ");
    EXPECT_EQ(VisibleCodes(), QStringList({"A100-0100", "A100-0105", "A100-0200", "A110-0100",
                                           "A128-0100", "A128-0120"}));
    c().MaskEdit1->clear();
    EXPECT_EQ(VisibleCodes().size(), database.Models.rowCount() - 1);
}

TEST_F(ServiceMenuTest, SearchMovesTheCursorAndActivationAppliesTheModel) {
    QTest::keyClicks(c().Edit2, "b200-0102");
    EXPECT_EQ(c().Edit2->text(), "B200-0102");
    QTest::keyClick(c().Edit2, Qt::Key_Return);
    EXPECT_EQ(scripted.plainMessages, QStringList({"Моделът е намерен!"}));
    // Database row 10, one below B200-0100 in row 9. The next click applies the model of this row,
    // so the search has to move the cursor and not merely report a match.
    EXPECT_EQ(CursorRow(c().StringGrid1), 10);
    c().SpeedButton19->click();
    EXPECT_EQ(settings.Active().ModelName, "B200-0102");
}

TEST_F(ServiceMenuTest, DeletingAndClearingModelsAskFirst) {
    const int rows = database.Models.rowCount();
    SelectModelRow(4);
    scripted.answers = {ResultYes};
    c().SpeedButton7->click();
    EXPECT_EQ(scripted.texts(), QStringList({"Желаете ли Модел A064-0100 да бъде изтрит?"}));
    EXPECT_EQ(database.Models.rowCount(), rows - 1);
    // The view lacks the heading row, so it has one row fewer than the database: rows - 1 there is
    // rows - 2 here.
    EXPECT_EQ(c().StringGrid1->model()->rowCount(), rows - 2);

    scripted.clear();
    scripted.answers = {ResultYes};
    c().SpeedButton10->click();
    EXPECT_EQ(scripted.texts(),
              QStringList({"Желаете ли целият списък с модели да бъде изчистен?"}));
    // A cleared list keeps the heading and one row, which the view numbers "1".
    EXPECT_EQ(database.Models.rowCount(), 2);
    EXPECT_EQ(c().StringGrid1->model()->headerData(0, Qt::Vertical).toString(), "1");
}

// Only the temporary copy is written; the shipped file serves as the reference. Reading and
// writing back must therefore keep the order, the spacing and the encoding exactly.
TEST_F(ServiceMenuTest, SavingTheShippedDatabaseUnchangedKeepsItByteForByte) {
    scripted.answers = {ResultYes};
    c().SpeedButton8->click();
    EXPECT_EQ(scripted.texts(), QStringList({"Желаете ли запис на Models DB?"}));
    EXPECT_EQ(ReadAll(modelsFile), ReadAll(ShippedModelsFile()));
}

TEST_F(ServiceMenuTest, TheBottomButtonsOnlyClose) {
    for (QPushButton* button : {c().BitBtn1, c().BitBtn2}) {
        // Leaves an unsaved profile behind before closing, under a name that differs for each
        // button, so that a close that also saved would create the settings file.
        AddProfile(button->text());
        menu.show();
        button->click();
        EXPECT_FALSE(menu.isVisible());
    }
    EXPECT_FALSE(QFile::exists(settingsFile));
    EXPECT_EQ(ReadAll(modelsFile), ReadAll(ShippedModelsFile()));
}

TEST_F(ServiceMenuTest, TheModelEditorCopiesARowIntoANewModel) {
    SelectModelRow(7); // A128-0100
    const int rows = database.Models.rowCount();
    scripted.answers = {ResultYes};
    whenShown(*modelEditor, [&] {
        const ModelEditorControls& e = modelEditor->Controls();
        EXPECT_EQ(modelEditor->windowTitle(), "-Създаване на нов Модел-");
        EXPECT_EQ(e.SpeedButton10->text(), "Добави");
        // Box n holds column n + 2 of the database row: box 6 is column 8, the function table, and
        // box 8 is column 10.
        EXPECT_EQ(e.box(6)->currentText(), "T2");
        EXPECT_EQ(e.ComboBox11->currentText(), "T2");
        EXPECT_EQ(e.ComboBox13->currentText(), "MEM128");
        EXPECT_EQ(e.StringGrid2->model()->headerData(1, Qt::Horizontal).toString(), "T2");
        e.ComboBox11->setCurrentIndex(e.ComboBox11->findText("T4"));
        EXPECT_EQ(e.box(6)->currentText(), "T4");
        e.Edit2->setText("0130");
        e.SpeedButton10->click();
    });
    c().SpeedButton21->click();
    ASSERT_EQ(database.Models.rowCount(), rows + 1);
    // The copy is appended, so its index is the old row count, and the cursor moves to it. Only
    // the version was retyped, from 0100 to 0130; A128 comes from the source row.
    EXPECT_EQ(ModelCode(database.Models, rows), "A128-0130");
    EXPECT_EQ(database.Models.at(rows, 8), "T4");
    EXPECT_EQ(CursorRow(c().StringGrid1), rows);
}

TEST_F(ServiceMenuTest, TheModelEditorRefusesABadCodeAndStaysOpen) {
    Grid& models = database.Models;
    models.set(4, 8, "T9"); // a table the database does not have
    // The grid was changed behind the menu's back, so the menu is told to take over the new
    // contents before a row is selected.
    menu.GridsChanged();
    SelectModelRow(4);
    // Taken after T9 was put in, so the comparison at the end shows what the editor changed and
    // not the preparation.
    const Grid before = models;
    whenShown(*modelEditor, [&] {
        const ModelEditorControls& e = modelEditor->Controls();
        EXPECT_EQ(modelEditor->windowTitle(), "-Модифициране настройки на модел-");
        EXPECT_EQ(e.box(6)->currentText(), "T9") << "a value that is no item stays as given";
        EXPECT_EQ(e.ComboBox11->currentIndex(), -1);
        TypeOver(e.Edit1, "a64");
        e.SpeedButton10->click();
        EXPECT_TRUE(modelEditor->isVisible());
        EXPECT_EQ(scripted.requests.size(), 1);
        // value(0) gives a default request when nothing was recorded, so the check fails cleanly
        // instead of indexing an empty list.
        EXPECT_EQ(scripted.requests.value(0).title, "-Проблем-");
        EXPECT_TRUE(scripted.requests.value(0).text.contains("A64-0100"));
        // The refused editor is still open and has to be closed here for the click that opened it
        // to return.
        e.SpeedButton11->click();
    });
    c().SpeedButton17->click();
    EXPECT_EQ(models, before);
}

TEST_F(ServiceMenuTest, EveryShippedModelEditedAndSavedUnchangedKeepsTheFileByteForByte) {
    for (int row = 1; row < database.Models.rowCount(); ++row) {
        SelectModelRow(row);
        const ModelFields shown = FieldsFromRow(database.Models, row);
        // The callback captures this pass's locals by reference, so it has to run within the click
        // below, before the pass ends. The answer queued after it is for the menu's own question
        // about the change.
        whenShown(*modelEditor, [&] {
            EXPECT_EQ(modelEditor->Fields(), shown) << "row " << row;
            modelEditor->Controls().SpeedButton10->click();
        });
        scripted.answers = {ResultYes};
        c().SpeedButton17->click();
    }
    scripted.answers = {ResultYes};
    c().SpeedButton8->click();
    EXPECT_EQ(ReadAll(modelsFile), ReadAll(ShippedModelsFile()));
}

TEST_F(ServiceMenuTest, EveryShippedModelCopiedGivesARowEqualToItsSourceButForTheCode) {
    // A copy of the original rows: the database gains a row in each pass, so looping up to its own
    // row count would never end.
    const Grid shipped = database.Models;
    for (int row = 1; row < shipped.rowCount(); ++row) {
        SelectModelRow(row);
        // Makes a distinct four-digit version for each row by padding the number to three places:
        // row 7 gives 9007 and row 12 gives 9012.
        const QString version = QStringLiteral("9%1").arg(row, 3, 10, QLatin1Char('0'));
        whenShown(*modelEditor, [&] {
            TypeOver(modelEditor->Controls().Edit2, version);
            modelEditor->Controls().SpeedButton10->click();
        });
        scripted.answers = {ResultYes};
        c().SpeedButton21->click();
        const int copy = database.Models.rowCount() - 1;
        // The first copy lands at the original row count, directly after the last shipped model,
        // and each further one a row later.
        ASSERT_EQ(copy, shipped.rowCount() + row - 1);
        QStringList expected = shipped.row(row);
        expected[0] = ""; // a new row's number cell stays empty
        expected[2] = version;
        EXPECT_EQ(database.Models.row(copy), expected);
    }
}

// The Cyrillic "А" looks like the Latin letter but is another character. An existing row with such
// a code can still have its other fields changed, while a new model with it is refused and the
// message names the letter.
TEST_F(ServiceMenuTest, ARowWithACyrillicCodeStaysEditableButIsNotCopied) {
    const QString cyrillic = QStringLiteral("А064"); // "А" typed with the Bulgarian layout
    database.Models.set(4, 1, cyrillic);
    menu.GridsChanged();
    SelectModelRow(4);
    whenShown(*modelEditor, [&] {
        Choose(modelEditor->Controls().box(8), "не");
        modelEditor->Controls().SpeedButton10->click();
        // If the editor refused the change it would stay open and hold up the test, so it is
        // closed here and the checks below report the failure.
        if (modelEditor->isVisible())
            modelEditor->Controls().SpeedButton11->click();
    });
    scripted.answers = {ResultYes};
    c().SpeedButton17->click();
    EXPECT_EQ(scripted.texts(),
              QStringList({QStringLiteral("Желаете ли промяна настройките на модел А064-0100?")}));
    EXPECT_EQ(database.Models.at(4, 10), "не");

    scripted.clear();
    const int rows = database.Models.rowCount();
    whenShown(*modelEditor, [&] {
        TypeOver(modelEditor->Controls().Edit2, "0200");
        modelEditor->Controls().SpeedButton10->click();
        EXPECT_TRUE(modelEditor->isVisible());
        modelEditor->Controls().SpeedButton11->click();
    });
    c().SpeedButton21->click();
    // An ASSERT, because the next line indexes the first request.
    ASSERT_EQ(scripted.requests.size(), 1);
    EXPECT_TRUE(scripted.requests[0].text.contains(QStringLiteral("кирилската буква „А“")))
        << scripted.requests[0].text.toStdString();
    EXPECT_EQ(database.Models.rowCount(), rows);
}

// Boxes 4, 6 and 7 are each paired with a selector, and the pair has to agree whichever side is
// changed: ComboBox11 is set and box 6 follows, then box 7 is set and ComboBox12 follows.
TEST_F(ServiceMenuTest, TheModelEditorOffersNoAndKeepsItsBoxesAndSelectorsTogether) {
    SelectModelRow(4); // A064-0100: no memory, no maintenance
    whenShown(*modelEditor, [&] {
        const ModelEditorControls& e = modelEditor->Controls();
        for (const auto& [field, selector] :
             {std::pair{e.box(4), e.ComboBox13}, std::pair{e.box(6), e.ComboBox11},
              std::pair{e.box(7), e.ComboBox12}}) {
            EXPECT_GE(field->findText("не"), 0) << field->objectName().toStdString();
            EXPECT_GE(selector->findText("не"), 0) << selector->objectName().toStdString();
        }
        EXPECT_EQ(e.box(4)->currentText(), "не");
        EXPECT_EQ(e.ComboBox13->currentText(), "не");
        EXPECT_EQ(e.box(7)->currentText(), "не");
        EXPECT_EQ(e.ComboBox12->currentText(), "не");
        Choose(e.ComboBox11, "не");
        EXPECT_EQ(e.box(6)->currentText(), "не");
        Choose(e.box(7), "3");
        EXPECT_EQ(e.ComboBox12->currentText(), "3");
        // The grid's heading follows as well, with "T" put before the chosen number 3.
        EXPECT_EQ(e.StringGrid1->model()->headerData(0, Qt::Horizontal).toString(), "T3");
        e.SpeedButton11->click();
    });
    c().SpeedButton17->click();
}

TEST_F(ServiceMenuTest, TheEntriesOfTheServiceWindowsKeepWhatIsTypedAtTheCursor) {
    EXPECT_EQ(TypeAt(c().Edit1, "Sklad", 0, "Nov "), "Nov Sklad");
    EXPECT_EQ(TypeAt(c().Edit2, "100-0100", 0, "a"), "A100-0100");
    // Turning the text into capitals must not lose the cursor: one typed letter moves it from 0 to
    // 1, while a plain setText would send it to the end.
    EXPECT_EQ(c().Edit2->cursorPosition(), 1);
    EXPECT_EQ(TypeAt(c().ComboBox1->lineEdit(), "Net", 0, "x"), "xNet");

    SelectModelRow(7); // A128-0100, table T2
    whenShown(*modelEditor, [&] {
        const ModelEditorControls& e = modelEditor->Controls();
        EXPECT_EQ(TypeAt(e.Edit1, "128", 0, "a"), "A128");
        EXPECT_EQ(e.Edit1->cursorPosition(), 1);
        EXPECT_EQ(TypeAt(e.Edit2, "0100", 2, "b"), "01B00");
        EXPECT_EQ(e.Edit2->cursorPosition(), 3);
        for (QComboBox* box : e.boxes)
            EXPECT_EQ(TypeAt(box->lineEdit(), "10", 0, "25"), "2510")
                << box->objectName().toStdString();
        // A table typed into its box: the selector follows, the typed text stays.
        EXPECT_EQ(TypeAt(e.box(6)->lineEdit(), "T", 1, "4"), "T4");
        EXPECT_EQ(e.ComboBox11->currentText(), "T4");
        EXPECT_EQ(TypeAt(e.box(6)->lineEdit(), "T4", 1, "1"), "T14");
        // "T14" is no item of the selector, so the selector shows nothing while the box keeps what
        // was typed.
        EXPECT_EQ(e.ComboBox11->currentIndex(), -1);
        e.SpeedButton11->click();
    });
    c().SpeedButton17->click();

    whenShown(*tableEditor, [&] {
        const TableEditorControls& e = tableEditor->Controls();
        EXPECT_EQ(TypeAt(e.Edit1, "Funkcia", 0, "Nova "), "Nova Funkcia");
        // The spin box's inner line edit is typed into directly: "1" before "6" makes 16, and the
        // panel builds the table name T16 from it.
        auto* number = e.SpinEdit1->findChild<QLineEdit*>();
        EXPECT_EQ(TypeAt(number, "6", 0, "1"), "16");
        EXPECT_EQ(e.Panel4->text(), "T16");
        // Leaving the table editor asks for confirmation, so a Yes has to be waiting before the
        // click.
        scripted.answers = {ResultYes};
        e.SpeedButton11->click();
    });
    c().SpeedButton23->click();
}

TEST_F(ServiceMenuTest, TheTableEditorMakesANewTableThatWidensTheGrid) {
    whenShown(*tableEditor, [&] {
        const TableEditorControls& e = tableEditor->Controls();
        EXPECT_EQ(tableEditor->windowTitle(), "-Създаване профил програмируеми функции-");
        EXPECT_EQ(e.SpinEdit1->value(), 6);
        EXPECT_EQ(e.Panel4->text(), "T6");
        e.SpinEdit1->setValue(7);
        EXPECT_EQ(e.Panel4->text(), "T7");
        // Position 2 is row 2 of the database grid but row 1 in the editor's model, which counts
        // from 0.
        e.SpinEdit2->setValue(2);
        e.ComboBox1->setCurrentIndex(0);
        e.Edit1->setText("Нова");
        e.SpeedButton1->click();
        EXPECT_EQ(e.StringGrid1->model()->data(e.StringGrid1->model()->index(1, 1)).toString(),
                  "Нова");
        e.SpeedButton10->click();
    });
    scripted.answers = {ResultYes};
    c().SpeedButton23->click();
    EXPECT_EQ(scripted.plainMessages, QStringList({"T5T"}));
    EXPECT_EQ(scripted.texts(), QStringList({"Желаете ли Профил T7 да бъде създаден?"}));
    // A new table adds two columns, 11 becoming 13. The name goes into the last one, column 12,
    // which is column 11 in the view because the view leaves out column 0.
    ASSERT_EQ(database.ProgramFunctions.columnCount(), 13);
    EXPECT_EQ(database.ProgramFunctions.at(2, 12), "Нова");
    EXPECT_EQ(c().StringGrid2->model()->columnCount(), 12);
    EXPECT_EQ(c().StringGrid2->model()->headerData(11, Qt::Horizontal).toString(), "T7");
}

TEST_F(ServiceMenuTest, TheTableEditorRefusesATakenNameAndAsksBeforeLeaving) {
    // Columns 3 and 4 belong to T2, as each table takes two columns after column 0.
    MoveCursorToColumn(c().StringGrid2, 4); // T2
    whenShown(*tableEditor, [&] {
        const TableEditorControls& e = tableEditor->Controls();
        EXPECT_EQ(e.SpeedButton10->text(), "Добави");
        e.SpeedButton10->click();
        EXPECT_TRUE(tableEditor->isVisible());
        // The answers are replaced between the two attempts to leave, so the same question is
        // recorded twice: No keeps the editor open and Yes closes it.
        scripted.answers = {ResultNo};
        e.SpeedButton11->click();
        EXPECT_TRUE(tableEditor->isVisible());
        scripted.answers = {ResultYes};
        e.SpeedButton11->click();
    });
    c().SpeedButton22->click();
    EXPECT_EQ(scripted.texts(),
              QStringList({"Профил с име T2 вече съществува!",
                           "Желаете ли изход от менюто за промяна на профили програмируеми "
                           "функции?",
                           "Желаете ли изход от менюто за промяна на профили програмируеми "
                           "функции?"}));
    // Neither the refused name nor leaving the editor touched the grid: column 0 and five tables
    // of two columns make 11.
    EXPECT_EQ(database.ProgramFunctions.columnCount(), 11);
}

} // namespace
