#include "service/FunctionTableEditorWindow.h"

#include "service/FormParts.h"
#include "service/GridTableModel.h"
#include "service/GridView.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace zrt::service {

namespace {

// The caption must not be null here, unlike in the shared builders. Values outside the range are
// pulled to its nearest end.
QSpinBox* SpinEdit(QWidget* parent, const char* name, QLabel* caption, int minimum, int maximum) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(minimum, maximum);
    caption->setBuddy(spin);
    spin->setAccessibleName(caption->text());
    return spin;
}

} // namespace

// The model keeps the address of the table inside edit_, so edit_ has to be declared before
// tableModel_. Open assigns a new table to the same member, which leaves that address valid; the
// view still needs a Reload to notice the new contents.
TForm9::TForm9(QWidget* parent)
    : QDialog(parent), tableModel_(new GridTableModel(&edit_.Table(), this)) {
    setObjectName(QStringLiteral("TForm9"));
    setWindowFlag(Qt::Tool);
    TableEditorControls& c = controls_;
    auto* columns = new QHBoxLayout(this);
    auto* fields = new QGridLayout;
    // Each line of the form raises the row in its last call, so a new line can be put between two
    // others without renumbering.
    int row = 0;

    auto* numberCaption = Caption(this, "Label1", QStringLiteral("Номер на Профила"));
    c.SpinEdit1 = SpinEdit(this, "SpinEdit1", numberCaption, 1, 999);
    auto* nameCaption = Caption(this, "Label2", QStringLiteral("Име на профила"));
    c.Panel4 = ValueLabel(this, "Panel4", nameCaption);
    c.Panel4->setFrameShape(QFrame::Panel);
    c.Panel4->setFrameShadow(QFrame::Sunken);
    c.SpeedButton5 = Button(this, "SpeedButton5", QStringLiteral("Изчисти профила"));
    fields->addWidget(numberCaption, row, 0);
    fields->addWidget(c.SpinEdit1, row++, 1);
    fields->addWidget(nameCaption, row, 0);
    fields->addWidget(c.Panel4, row++, 1);
    fields->addWidget(c.SpeedButton5, row++, 0, 1, 2);

    auto* positionCaption = Caption(this, "Label3", QStringLiteral("Номер на PF/PR"));
    // The range equals the positions that Put accepts, so its silent refusal of other positions is
    // not met from this window.
    c.SpinEdit2 = SpinEdit(this, "SpinEdit2", positionCaption, 1, FunctionPositions);
    auto* typeCaption = Caption(this, "Label4", QStringLiteral("Тип"));
    c.ComboBox1 =
        Combo(this, "ComboBox1", typeCaption, {QStringLiteral("PF"), QStringLiteral("PR")}, false);
    c.SpeedButton7 = Button(this, "SpeedButton7", QStringLiteral("Изчисти"));
    // The button's own text says only that it clears; the description tells a screen reader user
    // that it clears the type.
    c.SpeedButton7->setAccessibleDescription(typeCaption->text());
    auto* entryNameCaption = Caption(this, "Label5", QStringLiteral("Име на PF/PR"));
    c.Edit1 = LineEdit(this, "Edit1", entryNameCaption);
    c.SpeedButton1 = Button(this, "SpeedButton1", QStringLiteral("Добави"));
    c.SpeedButton3 = Button(this, "SpeedButton3", QStringLiteral("Изтриий"));
    fields->addWidget(positionCaption, row, 0);
    fields->addWidget(c.SpinEdit2, row++, 1);
    fields->addWidget(typeCaption, row, 0);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(c.ComboBox1, 1);
    typeRow->addWidget(c.SpeedButton7);
    fields->addLayout(typeRow, row++, 1);
    fields->addWidget(entryNameCaption, row, 0);
    fields->addWidget(c.Edit1, row++, 1);
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(c.SpeedButton1);
    rowButtons->addWidget(c.SpeedButton3);
    fields->addLayout(rowButtons, row++, 0, 1, 2);
    // An empty row takes the spare height and so keeps the two closing buttons at the bottom.
    fields->setRowStretch(row++, 1);
    c.SpeedButton10 = Button(this, "SpeedButton10", QStringLiteral("Запази"));
    c.SpeedButton11 = Button(this, "SpeedButton11", QStringLiteral("Затвори"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(c.SpeedButton10);
    buttons->addWidget(c.SpeedButton11);
    fields->addLayout(buttons, row, 0, 1, 2);
    columns->addLayout(fields);

    // The widths are those of the position labels, the types and the names, in that order. The
    // view's selection model, which is connected below, exists because this call has already set
    // the model.
    c.StringGrid1 = MakeGridView(this, "StringGrid1", tableModel_, {25, 35, 355},
                                 QAbstractItemView::SelectRows);
    c.StringGrid1->setAccessibleName(QStringLiteral("Профил програмируеми функции"));
    columns->addWidget(c.StringGrid1, 1);
    resize(720, 560);

    connect(c.SpinEdit1, &QSpinBox::valueChanged, this, &TForm9::NumberChanged);
    // Reports moves by keyboard and mouse. View rows count from 0 and table rows from 1, hence the
    // added 1.
    connect(c.StringGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    RowChosen(current.row() + 1);
            });
    // A click on the row that is already current changes no row, yet it should load the fields
    // again, for instance after the user has typed over them. A click on another row runs
    // RowChosen twice with the same result.
    connect(c.StringGrid1, &QTableView::clicked, this,
            [this](const QModelIndex& index) { RowChosen(index.row() + 1); });
    connect(c.SpeedButton5, &QPushButton::clicked, this, &TForm9::ClearTable);
    connect(c.SpeedButton7, &QPushButton::clicked, this,
            [this] { controls_.ComboBox1->setCurrentIndex(-1); });
    connect(c.SpeedButton1, &QPushButton::clicked, this, &TForm9::PutRow);
    connect(c.SpeedButton3, &QPushButton::clicked, this, &TForm9::EraseRow);
    connect(c.SpeedButton10, &QPushButton::clicked, this, &TForm9::ConfirmClicked);
    // Connected to the overridden slot, so the button asks the same question as Escape and the
    // window's close box.
    connect(c.SpeedButton11, &QPushButton::clicked, this, &TForm9::reject);
}

// The grid must stay alive and unchanged in its columns until this returns. False covers a refused
// opening, a dialog left without OK and a "no" to the final question; in the last case the dialog
// is already closed and the edits are not kept in the grid.
bool TForm9::Execute(TableEditMode mode, settings::Grid& grid, int cursorColumn) {
    if (!edit_.Open(mode, grid, cursorColumn))
        return false;
    grid_ = &grid;
    {
        // Without the blocker, setValue would run NumberChanged, which rewrites the titles just
        // read from the grid and redraws the table before the other controls are ready.
        const QSignalBlocker quiet(controls_.SpinEdit1);
        controls_.SpinEdit1->setValue(edit_.Number());
    }
    // A table under Change goes back into its own columns under its own name, so its number is
    // locked.
    const bool numbered = mode != TableEditMode::Change;
    controls_.SpinEdit1->setEnabled(numbered);
    controls_.SpeedButton10->setText(edit_.ConfirmCaption());
    setWindowTitle(edit_.Caption());
    controls_.SpinEdit2->setValue(1);
    // Opens with no type chosen; the combo box would otherwise show "PF" or what the last edit
    // left.
    controls_.ComboBox1->setCurrentIndex(-1);
    controls_.Edit1->clear();
    ShowTable();
    const bool accepted = exec() == QDialog::Accepted;
    // The pointer serves ConfirmClicked while the dialog runs; clearing it keeps a later click
    // from reaching a grid that may be gone.
    grid_ = nullptr;
    return accepted && edit_.Commit(grid);
}

// When the user answers no, the base class is not called and the dialog stays open with all its
// entries.
void TForm9::reject() {
    if (edit_.AskLeave())
        QDialog::reject();
}

void TForm9::ShowTable() {
    controls_.Panel4->setText(edit_.Name());
    // Read before Reload, because a model reset clears the view's current cell. On the first
    // showing there is none and the result is 0, which becomes row 1 below.
    const int row = CursorRow(controls_.StringGrid1);
    // Putting the cursor back is no choice of a row: the fields keep what is being entered.
    showing_ = true;
    tableModel_->Reload();
    MoveCursorToRow(controls_.StringGrid1, std::max(row, 1));
    showing_ = false;
}

void TForm9::NumberChanged(int number) {
    edit_.SetNumber(number);
    ShowTable();
}

// Leaves early while ShowTable moves the cursor, since that move sends the same signal as a choice
// by the user.
void TForm9::RowChosen(int row) {
    if (showing_)
        return;
    const settings::Grid& table = edit_.Table();
    controls_.SpinEdit2->setValue(row);
    // An empty type is not in the list, so findText gives -1 and the box goes blank.
    controls_.ComboBox1->setCurrentIndex(controls_.ComboBox1->findText(table.at(row, 1)));
    controls_.Edit1->setText(table.at(row, 2));
}

// The position comes from the spin box and not from the cursor, so the user can fill another
// position than the marked one. After a refusal the fields keep their text for correction.
void TForm9::PutRow() {
    if (edit_.Put(controls_.SpinEdit2->value(), controls_.ComboBox1->currentText(),
                  controls_.Edit1->text()))
        ShowTable();
}

void TForm9::EraseRow() {
    // Works on the marked row, whatever the position box says. With no current cell the row is 0,
    // which Erase ignores.
    edit_.Erase(CursorRow(controls_.StringGrid1));
    ShowTable();
}

void TForm9::ClearTable() {
    edit_.Clear();
    ShowTable();
}

// A taken name keeps the dialog open, so the user can choose another number and confirm again.
void TForm9::ConfirmClicked() {
    if (grid_ && edit_.MayConfirm(*grid_))
        accept();
}

} // namespace zrt::service
