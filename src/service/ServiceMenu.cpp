#include "service/ServiceMenu.h"

#include "dialogs/core/Dialogs.h"
#include "service/FormParts.h"
#include "service/FunctionTableEditRules.h"
#include "service/FunctionTableEditorWindow.h"
#include "service/GridTableModel.h"
#include "service/GridView.h"
#include "service/ModelEditRules.h"
#include "service/ModelEditorWindow.h"
#include "service/ModelsList.h"
#include "service/ProfileListBox.h"
#include "settings/ApplicationSettings.h"
#include "settings/ModelSearch.h"
#include "settings/ModelsDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <memory>

namespace zrt::service {

using settings::ProfileForm;

// The grid models point into the caller's database and the settings are held by reference, so both
// must outlive this window. controls_ is built from the four grid models and therefore has to be
// declared after them in the class.
TForm5::TForm5(settings::ModelsDatabase& database, settings::TApplicationSettings& settings,
               QString modelsFile, QWidget* parent)
    : QDialog(parent), database_(database), settings_(settings), modelsFile_(std::move(modelsFile)),
      modelsGrid_(new GridTableModel(&database.Models, this)),
      functionsGrid_(new GridTableModel(&database.ProgramFunctions, this)),
      prophylaxisGrid_(new GridTableModel(&database.Prophylaxis, this)),
      keysGrid_(new GridTableModel(&database.KeysScheme, this)),
      controls_(BuildServiceMenuControls(
          this, {modelsGrid_, functionsGrid_, prophylaxisGrid_, keysGrid_})) {
    setObjectName(QStringLiteral("TForm5"));
    setWindowFlag(Qt::Tool);
    writeProfileForm(ClearedProfileForm());
    ConnectProfileActions();
    ConnectModelActions();
    connect(controls_.BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(controls_.BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    GridsChanged();
    // The window registers itself before the refresh, so that the refreshed list has a view to go
    // to.
    settings_.setProfileEditorView(this);
    settings_.RefreshProfileList();
}

// Withdraws the view, or the settings would keep a pointer to a destroyed window. The settings
// object must still exist at this point.
TForm5::~TForm5() {
    settings_.setProfileEditorView(nullptr);
}

// Either pointer may be null; EditModel and EditFunctionTable then do nothing.
void TForm5::SetEditors(TForm7* modelEditor, TForm9* tableEditor) {
    modelEditor_ = modelEditor;
    tableEditor_ = tableEditor;
}

void TForm5::Execute() {
    // A dialog shows centred on its parent, the main window, and kept on the screen.
    exec();
}

bool TForm5::Ask(const QString& question) {
    return dialogs::dialogs().Confirm(question, this);
}

// --- ProfileEditorView ----------------------------------------------------------------------

int TForm5::selectedProfile() const {
    return controls_.ComboBox6->currentIndex();
}

// A position past the last entry becomes -1, no selection, so a stale position cannot pick a wrong
// profile.
void TForm5::setSelectedProfile(int position) {
    controls_.ComboBox6->setCurrentIndex(position < controls_.ComboBox6->count() ? position : -1);
}

// Adding items to an empty box selects the first one, so the selection is taken away again. A
// caller that wants an entry selected has to do it after this.
void TForm5::setProfileEntries(const QStringList& entries) {
    controls_.ComboBox6->clear();
    controls_.ComboBox6->addItems(entries);
    controls_.ComboBox6->setCurrentIndex(-1);
}

void TForm5::setAutoSettingsChecked(bool checked) {
    controls_.CheckBox6->setChecked(checked);
}

void TForm5::setActiveProfileLabel(const QString& text) {
    controls_.Label8->setText(text);
}

// The values are matched to ProfileForm's members by position, which is why CheckBox2 (Timer)
// stands between ComboBox2 and ComboBox3. A new member has to be inserted here at its own place
// and also in writeProfileForm.
ProfileForm TForm5::readProfileForm() const {
    const ServiceMenuControls& c = controls_;
    return {c.Edit1->text(),
            c.ComboBox1->currentText(),
            c.ComboBox2->currentText(),
            c.CheckBox2->isChecked(),
            c.ComboBox3->currentText(),
            c.ComboBox4->currentText(),
            c.ComboBox5->currentText(),
            c.CheckBox1->isChecked(),
            c.CheckBox3->isChecked(),
            c.CheckBox4->isChecked(),
            c.CheckBox5->isChecked()};
}

void TForm5::writeProfileForm(const ProfileForm& form) {
    const ServiceMenuControls& c = controls_;
    c.Edit1->setText(form.ProfileName);
    SelectText(c.ComboBox1, form.Synchronization);
    SelectText(c.ComboBox2, form.KeyLength);
    SelectText(c.ComboBox3, form.KeysMax);
    SelectText(c.ComboBox4, form.UsedKeys);
    SelectText(c.ComboBox5, form.ProgramFunction);
    c.CheckBox2->setChecked(form.Timer);
    c.CheckBox1->setChecked(form.ProblemsAndReminders);
    c.CheckBox3->setChecked(form.Parameters);
    c.CheckBox4->setChecked(form.Profilactic);
    c.CheckBox5->setChecked(form.Memory);
}

// --- Profiles -------------------------------------------------------------------------------

void TForm5::ConnectProfileActions() {
    const ServiceMenuControls& c = controls_;
    // The `activated` and `clicked` signals report the user's actions and not changes made by
    // code. The view methods can therefore set these boxes without starting an action, and
    // writeProfileForm can set ComboBox3 without KeysMaxChosen overwriting the used keys.
    connect(c.ComboBox6, &QComboBox::activated, this, &TForm5::ProfileChosen);
    connect(c.CheckBox6, &QCheckBox::clicked, this, [this](bool checked) {
        if (checked != settings_.AutoSettings())
            settings_.SetAutoSettings(checked);
    });
    connect(c.SpeedButton1, &QPushButton::clicked, this, &TForm5::ReloadSettings);
    connect(c.SpeedButton2, &QPushButton::clicked, this, &TForm5::SaveSettings);
    connect(c.SpeedButton5, &QPushButton::clicked, this, &TForm5::ActivateSelectedProfile);
    connect(c.SpeedButton20, &QPushButton::clicked, this, &TForm5::DeleteSelectedProfile);
    connect(c.SpeedButton13, &QPushButton::clicked, this, &TForm5::AddProfile);
    connect(c.SpeedButton14, &QPushButton::clicked, this, &TForm5::ClearProfileEditor);
    connect(c.SpeedButton15, &QPushButton::clicked, this, &TForm5::ChangeSelectedProfile);
    connect(c.ComboBox3, &QComboBox::activated, this, &TForm5::KeysMaxChosen);
    connect(c.ComboBox4, &QComboBox::activated, this, &TForm5::UsedKeysChosen);
}

// Fills the editor from the stored profile, replacing whatever was typed there. A position outside
// the settings' list is ignored.
void TForm5::ProfileChosen(int position) {
    if (position >= 0 && position < settings_.ProfileCount())
        writeProfileForm(settings_.Profile(position).WriteToForm());
}

void TForm5::ReloadSettings() {
    if (Ask(QStringLiteral("Желаете ли презареждане на настройките?")))
        settings_.LoadSettings();
}

void TForm5::SaveSettings() {
    if (Ask(QStringLiteral("Желаете ли записване на настройките?")))
        settings_.SaveSettings();
}

void TForm5::ActivateSelectedProfile() {
    const int position = selectedProfile();
    if (position < 0)
        return;
    if (!Ask(QStringLiteral("Желаете ли Профил ") + settings_.ProfileEntryName(position) +
             QStringLiteral(" да бъде активиран?")))
        return;
    settings_.ActivateProfile(position);
    // Activating a profile by hand is the end of automatic recognition, if the user agrees.
    controls_.CheckBox6->setChecked(false);
    settings_.SetAutoSettings(false);
}

void TForm5::DeleteSelectedProfile() {
    const int position = selectedProfile();
    if (position < 0)
        return;
    if (Ask(QStringLiteral("Желаете ли Профил ") + settings_.ProfileEntryName(position) +
            QStringLiteral(" да бъде изтрит?")))
        settings_.DeleteProfile(position);
}

// The form is read once, before the question, so the name asked about and the profile added come
// from the same values.
void TForm5::AddProfile() {
    const ProfileForm form = readProfileForm();
    if (form.ProfileName.isEmpty()) {
        dialogs::dialogs().Problem(QStringLiteral("Въведете име на Профила!"), this);
        return;
    }
    if (!Ask(QStringLiteral("Желаете ли Профил ") + form.ProfileName +
             QStringLiteral(" да бъде добавен?")))
        return;
    auto profile = std::make_unique<settings::TProfiles>();
    QString error;
    // When the form cannot be read, the unique_ptr frees the new profile on return and the list
    // stays as it was.
    if (!profile->ReadFromForm(form, &error)) {
        dialogs::dialogs().Problem(error, this);
        return;
    }
    // Ownership passes to the settings here; `profile` is empty afterwards.
    settings_.AddProfile(std::move(profile));
    settings_.RefreshProfileList();
    // The refresh has to come first: with three profiles before, the new one is at position 3,
    // which setSelectedProfile accepts only once the box holds four entries.
    setSelectedProfile(settings_.ProfileCount() - 1);
}

void TForm5::ClearProfileEditor() {
    if (Ask(QStringLiteral("Желаете ли изчистване на интерфейса?")))
        writeProfileForm(ClearedProfileForm());
}

// Saying no does more than leave the profile alone: the list is refreshed and the stored values
// are written back, so the user's edits in the fields are dropped. Only the position is passed on
// a yes, not the form.
void TForm5::ChangeSelectedProfile() {
    const int position = selectedProfile();
    if (position < 0)
        return;
    if (Ask(QStringLiteral("Желаете ли Профил ") + controls_.Edit1->text() +
            QStringLiteral(" да бъде променен?"))) {
        settings_.ChangeProfile(position);
        return;
    }
    settings_.RefreshProfileList();
    writeProfileForm(settings_.Profile(position).WriteToForm());
}

// A newly chosen maximum also becomes the number of used keys, which keeps the used keys from
// exceeding it.
void TForm5::KeysMaxChosen() {
    SelectText(controls_.ComboBox4, controls_.ComboBox3->currentText());
}

// With a maximum of 110, choosing 128 shows the message and puts 110 back, while 64 is accepted.
// An empty box counts as 0, so without a maximum any positive number is turned down.
void TForm5::UsedKeysChosen() {
    const int maximum = controls_.ComboBox3->currentText().toInt();
    if (controls_.ComboBox4->currentText().toInt() <= maximum)
        return;
    dialogs::dialogs().ShowMessage(
        QStringLiteral("Не може да въвеждате брой ползвани ключове по-голям на максималният!"),
        this);
    SelectText(controls_.ComboBox4, controls_.ComboBox3->currentText());
}

// --- Models ---------------------------------------------------------------------------------

void TForm5::ConnectModelActions() {
    const ServiceMenuControls& c = controls_;
    connect(c.StringGrid1, &QTableView::doubleClicked, this, &TForm5::CopyModelToProfile);
    connect(c.SpeedButton3, &QPushButton::clicked, this, &TForm5::CopyModelToProfile);
    connect(c.MaskEdit1, &QLineEdit::textChanged, this, &TForm5::FilterModels);
    connect(c.SpeedButton16, &QPushButton::clicked, this, &TForm5::SearchModel);
    connect(c.Edit2, &QLineEdit::returnPressed, this, &TForm5::SearchModel);
    // Applies the code typed in the search field, not the model under the cursor.
    connect(c.SpeedButton19, &QPushButton::clicked, this,
            [this] { settings_.ApplyModel(controls_.Edit2->text()); });
    connect(c.SpeedButton4, &QPushButton::clicked, this, &TForm5::LoadModels);
    connect(c.SpeedButton8, &QPushButton::clicked, this, &TForm5::SaveModels);
    connect(c.SpeedButton17, &QPushButton::clicked, this,
            [this] { EditModel(ModelEditMode::Change); });
    connect(c.SpeedButton21, &QPushButton::clicked, this,
            [this] { EditModel(ModelEditMode::Copy); });
    connect(c.SpeedButton6, &QPushButton::clicked, this, [this] { EditModel(ModelEditMode::Add); });
    connect(c.SpeedButton7, &QPushButton::clicked, this, &TForm5::DeleteModel);
    connect(c.SpeedButton10, &QPushButton::clicked, this, &TForm5::ClearModelsList);
    connect(c.SpeedButton9, &QPushButton::clicked, this,
            [this] { EditFunctionTable(TableEditMode::Change); });
    connect(c.SpeedButton22, &QPushButton::clicked, this,
            [this] { EditFunctionTable(TableEditMode::Copy); });
    connect(c.SpeedButton23, &QPushButton::clicked, this,
            [this] { EditFunctionTable(TableEditMode::New); });
    connect(c.SpeedButton11, &QPushButton::clicked, this, &TForm5::ReadModels);
}

// Must follow every change to the database's grids. The cursors are read before the reload, which
// may lose them, and put back at the end; without an earlier cursor they go to row 1 and column 1,
// past the titles.
void TForm5::GridsChanged() {
    const int modelRow = CursorRow(controls_.StringGrid1);
    const int functionColumn = CursorColumn(controls_.StringGrid2);
    for (GridTableModel* grid : {modelsGrid_, functionsGrid_, prophylaxisGrid_, keysGrid_})
        grid->Reload();
    // Hidden rows belong to positions in the view, not to models, so the filter is worked out
    // again when rows have moved.
    FilterModels();
    MoveCursorToRow(controls_.StringGrid1, std::max(modelRow, 1));
    MoveCursorToColumn(controls_.StringGrid2, std::max(functionColumn, 1));
}

void TForm5::CopyModelToProfile() {
    const int row = CursorRow(controls_.StringGrid1);
    if (row < 1)
        return;
    // Only the editor is filled; no profile changes until the user adds or changes one. The
    // current form is passed along because the number of functions is kept when the row's table
    // does not determine it.
    if (Ask(QStringLiteral("Желаете ли Настроките за Модел ") + ModelCode(database_.Models, row) +
            QStringLiteral(" да бъдат копирани в Профил?")))
        writeProfileForm(ProfileFormFromModel(database_.Models, row, readProfileForm()));
}

void TForm5::FilterModels() {
    // displayText() keeps the blanks of an input mask, where text() would leave them out and shift
    // the characters against the code's positions.
    const QString mask = controls_.MaskEdit1->displayText();
    for (int row = 1; row < database_.Models.rowCount(); ++row)
        controls_.StringGrid1->setRowHidden(row - 1,
                                            !FilterShows(ModelCode(database_.Models, row), mask));
}

// When nothing is found, the cursor stays where it was and no message appears.
void TForm5::SearchModel() {
    const int row = settings::Findmodel(database_.Models, controls_.Edit2->text());
    if (row > 0)
        MoveCursorToRow(controls_.StringGrid1, row);
}

// Replaces the tables in memory from the file without asking; LoadModels puts the question in
// front of it, while SpeedButton11 comes here directly.
void TForm5::ReadModels() {
    database_.ReadSettingsFromIniFile(modelsFile_);
    GridsChanged();
}

void TForm5::LoadModels() {
    if (Ask(QStringLiteral("Желаете ли презареждане на Models DB?")))
        ReadModels();
}

void TForm5::SaveModels() {
    if (Ask(QStringLiteral("Желаете ли запис на Models DB?")))
        database_.WriteSettingsToIniFile(modelsFile_);
}

// Change and Copy need a model under the cursor; Add works without one, for instance in a list
// that has none.
void TForm5::EditModel(ModelEditMode mode) {
    const int cursorRow = CursorRow(controls_.StringGrid1);
    if (!modelEditor_ || (mode != ModelEditMode::Add && cursorRow < 1))
        return;
    const int written = modelEditor_->Execute(mode, database_, cursorRow);
    if (written < 0)
        return;
    // GridsChanged puts the cursor back on its old row, so the move to the written row has to come
    // after it. A copy of row 2 written as row 9 first returns the cursor to 2 and then takes it
    // to 9.
    GridsChanged();
    MoveCursorToRow(controls_.StringGrid1, written);
}

void TForm5::DeleteModel() {
    const int row = CursorRow(controls_.StringGrid1);
    if (row < 1)
        return;
    // The code is read for the question while the row still exists; after the removal the same
    // number names the next model.
    if (!Ask(QStringLiteral("Желаете ли Модел ") + ModelCode(database_.Models, row) +
             QStringLiteral(" да бъде изтрит?")))
        return;
    RemoveModelRow(database_.Models, row);
    GridsChanged();
}

void TForm5::ClearModelsList() {
    if (!Ask(QStringLiteral("Желаете ли целият списък с модели да бъде изчистен?")))
        return;
    // The grid is emptied in place, so modelsGrid_ still points to the right object and a reload
    // is enough.
    ClearModels(database_.Models);
    GridsChanged();
}

void TForm5::EditFunctionTable(TableEditMode mode) {
    if (!tableEditor_)
        return;
    // The grids are reloaded only when the editor reports a change. The cursor column goes to the
    // editor as it is, with no check here, unlike the row in EditModel.
    if (tableEditor_->Execute(mode, database_.ProgramFunctions,
                              CursorColumn(controls_.StringGrid2)))
        GridsChanged();
}

} // namespace zrt::service
