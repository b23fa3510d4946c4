// TForm7, the model editor: the twelve fields of one row of the models table, with previews of
// the programmable-function table, the maintenance column and the key memory layout the row
// names, each preview's selector mirroring its field. It changes the row at the cursor
// ("Редактирай"), or makes a new row from it ("Копирай") or from nothing ("Добави"); changes go
// into the grid only.
#pragma once

#include "service/ModelEditRules.h"
#include "settings/Grid.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zrt::settings {
class ModelsDatabase;
}

namespace zrt::service {

class GridTableModel;

struct ModelEditorControls {
    QLineEdit* Edit1 = nullptr; // model
    QLineEdit* Edit2 = nullptr; // version
    // ComboBox1 to ComboBox10: columns 3 to 12.
    std::array<QComboBox*, 10> boxes{};
    QComboBox* ComboBox11 = nullptr; // mirrors ComboBox6, the function table
    QComboBox* ComboBox12 = nullptr; // mirrors ComboBox7, the maintenance type
    QComboBox* ComboBox13 = nullptr; // mirrors ComboBox4, the key memory layout
    QTableView* StringGrid2 = nullptr;
    QTableView* StringGrid1 = nullptr;
    QTableView* StringGrid3 = nullptr;
    QPushButton* SpeedButton10 = nullptr; // "Запази" / "Добави"
    QPushButton* SpeedButton11 = nullptr; // "Затвори"

    QComboBox* box(int number) const { return boxes.at(number - 1); }
};

class TForm7 final : public QDialog {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);

    // Shows the editor modally for the row at `cursorRow` of the database's models and, after
    // OK and its question, writes the row. Returns the row written, or -1.
    int Execute(ModelEditMode mode, settings::ModelsDatabase& database, int cursorRow);

    const ModelEditorControls& Controls() const { return controls_; }
    // What the fields show, columns 1 to 12.
    ModelFields Fields() const;

private:
    void Mirror(QComboBox* from, QComboBox* to);
    void RefreshPreviews();
    void ConfirmClicked();

    ModelEditorControls controls_;
    const settings::ModelsDatabase* database_ = nullptr;
    // The code of the row being changed: a row may keep a code the editor would not take.
    QString unchangedCode_;
    settings::Grid functionPreview_{3};
    settings::Grid prophylaxisPreview_{2};
    settings::Grid keysPreview_{2};
    GridTableModel* functionModel_;
    GridTableModel* prophylaxisModel_;
    GridTableModel* keysModel_;
    bool mirroring_ = false;
};

} // namespace zrt::service
