// TForm5, the service menu: the profiles (list, editor, activation, automatic recognition) over
// the settings object, and the models database in its four grids (filter, search, activation
// for a model, the model editor and the function-table editor, loading and saving the file).
// Created once at program start and opened modally from the main window's "Сервиз" button;
// "Запази" and "Затвори" only close it.
#pragma once

#include "service/ServiceMenuControls.h"
#include "settings/SettingsViews.h"

#include <QDialog>
#include <QString>

namespace zrt::settings {
class ModelsDatabase;
class TApplicationSettings;
} // namespace zrt::settings

namespace zrt::service {

class GridTableModel;
class TForm7;
class TForm9;
enum class ModelEditMode;
enum class TableEditMode;

class TForm5 final : public QDialog, public settings::ProfileEditorView {
    Q_OBJECT
public:
    // `database` is the program's models database, read from and saved to `modelsFile`;
    // the window registers as the settings' profile editor.
    TForm5(settings::ModelsDatabase& database, settings::TApplicationSettings& settings,
           QString modelsFile, QWidget* parent = nullptr);
    ~TForm5() override;

    // The two editors, created after this window.
    void SetEditors(TForm7* modelEditor, TForm9* tableEditor);

    // Shows the window modally, centred on the main window (its parent).
    void Execute();

    const ServiceMenuControls& Controls() const { return controls_; }

    // The grids were changed from outside (a test, a reload): the views read them again.
    void GridsChanged();

    // --- ProfileEditorView -------------------------------------------------------------
    int selectedProfile() const override;
    void setSelectedProfile(int position) override;
    void setProfileEntries(const QStringList& entries) override;
    void setAutoSettingsChecked(bool checked) override;
    void setActiveProfileLabel(const QString& text) override;
    settings::ProfileForm readProfileForm() const override;
    void writeProfileForm(const settings::ProfileForm& form) override;

private:
    void ConnectProfileActions();
    void ConnectModelActions();
    bool Ask(const QString& question);

    void ProfileChosen(int position);
    void ReloadSettings();
    void SaveSettings();
    void ActivateSelectedProfile();
    void DeleteSelectedProfile();
    void AddProfile();
    void ClearProfileEditor();
    void ChangeSelectedProfile();
    void KeysMaxChosen();
    void UsedKeysChosen();

    void CopyModelToProfile();
    void FilterModels();
    void SearchModel();
    void ReadModels();
    void LoadModels();
    void SaveModels();
    void EditModel(ModelEditMode mode);
    void DeleteModel();
    void ClearModelsList();
    void EditFunctionTable(TableEditMode mode);

    settings::ModelsDatabase& database_;
    settings::TApplicationSettings& settings_;
    QString modelsFile_;
    GridTableModel* modelsGrid_;
    GridTableModel* functionsGrid_;
    GridTableModel* prophylaxisGrid_;
    GridTableModel* keysGrid_;
    ServiceMenuControls controls_;
    TForm7* modelEditor_ = nullptr;
    TForm9* tableEditor_ = nullptr;
};

} // namespace zrt::service
