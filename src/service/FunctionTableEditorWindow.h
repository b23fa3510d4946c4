// TForm9, the programmable-function table editor: changes the table at the cursor of the
// service menu's function grid ("Редактиране"), copies it into a new table ("Копирай") or makes
// a new empty one ("Нов"); a new table joins the grid at its right end. Changes go into the
// grid only.
#pragma once

#include "service/FunctionTableEditRules.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace zrt::service {

class GridTableModel;

struct TableEditorControls {
    QSpinBox* SpinEdit1 = nullptr;        // table number
    QLabel* Panel4 = nullptr;             // table name
    QPushButton* SpeedButton5 = nullptr;  // "Изчисти профила"
    QTableView* StringGrid1 = nullptr;    // the table under edit
    QSpinBox* SpinEdit2 = nullptr;        // position
    QComboBox* ComboBox1 = nullptr;       // type
    QPushButton* SpeedButton7 = nullptr;  // "Изчисти" the type
    QLineEdit* Edit1 = nullptr;           // name
    QPushButton* SpeedButton1 = nullptr;  // "Добави"
    QPushButton* SpeedButton3 = nullptr;  // "Изтриий"
    QPushButton* SpeedButton10 = nullptr; // "Запази" / "Добави"
    QPushButton* SpeedButton11 = nullptr; // "Затвори"
};

class TForm9 final : public QDialog {
    Q_OBJECT
public:
    explicit TForm9(QWidget* parent = nullptr);

    // Shows the editor modally for the table at `cursorColumn` of `grid` and, after OK and its
    // question, writes it into the grid. True when the grid changed.
    bool Execute(TableEditMode mode, settings::Grid& grid, int cursorColumn);

    const TableEditorControls& Controls() const { return controls_; }
    const FunctionTableEditRules& Edit() const { return edit_; }

public slots:
    // "Затвори" and Escape: leaves after the question.
    void reject() override;

private:
    void ShowTable();
    void NumberChanged(int number);
    void RowChosen(int row);
    void PutRow();
    void EraseRow();
    void ClearTable();
    void ConfirmClicked();

    TableEditorControls controls_;
    FunctionTableEditRules edit_;
    GridTableModel* tableModel_;
    const settings::Grid* grid_ = nullptr;
    bool showing_ = false;
};

} // namespace zrt::service
