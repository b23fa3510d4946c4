#include "service/ModelEditorWindow.h"

#include "dialogs/core/Dialogs.h"
#include "service/FormParts.h"
#include "service/GridTableModel.h"
#include "service/GridView.h"
#include "service/ModelsList.h"
#include "settings/ModelsDatabase.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zrt::service {

namespace {

const QStringList YesNo{QStringLiteral("да"), QStringLiteral("не")};

struct BoxDesign {
    const char* name;
    const char* captionName;
    const char* caption;
    QStringList items; // empty: filled from the database's tables
};

// The order of the entries is the order of the row's columns, so inserting or moving one shifts
// the data. Entry 3 (ComboBox4) becomes boxes[3], is reached as box(4), and travels in fields[5],
// which is column 6. The three entries with empty items are filled by Execute, since their choices
// depend on the database.
const std::array<BoxDesign, 10>& BoxDesigns() {
    static const std::array<BoxDesign, 10> designs{{
        {"ComboBox1",
         "Label3",
         "Макс. брой ключове",
         {QStringLiteral("64"), QStringLiteral("110"), QStringLiteral("128"),
          QStringLiteral("999")}},
        {"ComboBox2", "Label4", "Избор на ключове", YesNo},
        {"ComboBox3", "Label5", "Размер на ключа", {QStringLiteral("8"), QStringLiteral("16")}},
        {"ComboBox4", "Label6", "Памет", {}},
        {"ComboBox5", "Label7", "Часовник", YesNo},
        {"ComboBox6", "Label8", "Табл. Прог. Функции", {}},
        {"ComboBox7", "Label9", "Профилактика", {}},
        {"ComboBox8", "Label10", "Параметри", YesNo},
        {"ComboBox9", "Label11", "Пробл. и напомняния", YesNo},
        {"ComboBox10",
         "Label12",
         "Синхронизация",
         {QStringLiteral("Auto"), QStringLiteral("Net"), QStringLiteral("IButton"),
          QStringLiteral("RFID")}},
    }};
    return designs;
}

// Both calls can change the current text and so emit currentTextChanged; Execute raises mirroring_
// before calling this, so that half-filled boxes do not copy themselves into their partners.
void Refill(QComboBox* box, const QStringList& items) {
    box->clear();
    box->addItems(items);
}

} // namespace

// The three grid models keep pointers to the preview grids, which are members of this dialog. The
// previews are therefore assigned in place later and the models told to reload, without new models
// being made.
TForm7::TForm7(QWidget* parent)
    : QDialog(parent), functionModel_(new GridTableModel(&functionPreview_, this)),
      prophylaxisModel_(new GridTableModel(&prophylaxisPreview_, this)),
      keysModel_(new GridTableModel(&keysPreview_, this)) {
    setObjectName(QStringLiteral("TForm7"));
    setWindowFlag(Qt::Tool);
    auto* columns = new QHBoxLayout(this);

    auto* fields = new QGridLayout;
    auto* modelCaption = Caption(this, "Label1", QStringLiteral("Модел:"));
    controls_.Edit1 = LineEdit(this, "Edit1", modelCaption);
    UpperCaseAsTyped(controls_.Edit1);
    auto* versionCaption = Caption(this, "Label2", QStringLiteral("Версия"));
    controls_.Edit2 = LineEdit(this, "Edit2", versionCaption);
    UpperCaseAsTyped(controls_.Edit2);
    fields->addWidget(modelCaption, 0, 0);
    fields->addWidget(controls_.Edit1, 0, 1);
    fields->addWidget(versionCaption, 1, 0);
    fields->addWidget(controls_.Edit2, 1, 1);
    // Rows 0 and 1 hold the model and version, so the ten boxes take rows 2 to 11; row 12
    // stretches and row 13 holds the buttons.
    for (std::size_t i = 0; i < BoxDesigns().size(); ++i) {
        const BoxDesign& design = BoxDesigns()[i];
        auto* caption = Caption(this, design.captionName, QString::fromUtf8(design.caption));
        controls_.boxes[i] = Combo(this, design.name, caption, design.items, true);
        fields->addWidget(caption, static_cast<int>(i) + 2, 0);
        fields->addWidget(controls_.boxes[i], static_cast<int>(i) + 2, 1);
    }
    fields->setRowStretch(static_cast<int>(BoxDesigns().size()) + 2, 1);
    auto* buttons = new QHBoxLayout;
    controls_.SpeedButton10 = Button(this, "SpeedButton10", QStringLiteral("Запази"));
    controls_.SpeedButton11 = Button(this, "SpeedButton11", QStringLiteral("Затвори"));
    buttons->addWidget(controls_.SpeedButton10);
    buttons->addWidget(controls_.SpeedButton11);
    fields->addLayout(buttons, static_cast<int>(BoxDesigns().size()) + 3, 0, 1, 2);
    columns->addLayout(fields);

    // Makes one preview group and stores its selector and view through the two reference
    // parameters, straight into controls_. The selector starts without items, and Execute gives it
    // the same list as its field.
    const auto preview = [&](const char* groupName, const QString& title, const char* selector,
                             QComboBox*& box, const char* gridName, GridTableModel* model,
                             const QList<int>& widths, QTableView*& view) {
        auto* group = Group(this, groupName, title);
        auto* column = new QVBoxLayout(group);
        box = Combo(group, selector, nullptr, {}, false);
        box->setAccessibleName(title);
        view = MakeGridView(group, gridName, model, widths, QAbstractItemView::SelectRows);
        view->setAccessibleName(title);
        column->addWidget(box);
        column->addWidget(view, 1);
        columns->addWidget(group);
    };
    preview("GroupBox2", QStringLiteral("Табл. Прог Функции"), "ComboBox11", controls_.ComboBox11,
            "StringGrid2", functionModel_, {20, 30, 150}, controls_.StringGrid2);
    preview("GroupBox3", QStringLiteral("Профилактика"), "ComboBox12", controls_.ComboBox12,
            "StringGrid1", prophylaxisModel_, {20, 30}, controls_.StringGrid1);
    preview("GroupBox4", QStringLiteral("Памет"), "ComboBox13", controls_.ComboBox13, "StringGrid3",
            keysModel_, {20, 100}, controls_.StringGrid3);
    resize(900, 480);

    // The pairs copy the widget pointers, so this has to follow the preview calls that create the
    // selectors. box() counts from 1: box(6) is boxes[5], the function table.
    const std::array<std::pair<QComboBox*, QComboBox*>, 3> mirrors{
        {{controls_.box(6), controls_.ComboBox11},
         {controls_.box(7), controls_.ComboBox12},
         {controls_.box(4), controls_.ComboBox13}}};
    for (const auto& mirror : mirrors) {
        QComboBox* field = mirror.first;
        QComboBox* selector = mirror.second;
        connect(field, &QComboBox::currentTextChanged, this,
                [this, field, selector] { Mirror(field, selector); });
        // A selector follows its field's choice; only an item chosen in it goes back to the field,
        // so a value that is no item stays in the field as it was given.
        connect(selector, &QComboBox::currentTextChanged, this, [this, field, selector] {
            if (selector->currentIndex() >= 0)
                Mirror(selector, field);
        });
    }
    connect(controls_.SpeedButton10, &QPushButton::clicked, this, &TForm7::ConfirmClicked);
    connect(controls_.SpeedButton11, &QPushButton::clicked, this, &QDialog::reject);
}

// Setting `to` makes it emit its own change, which would call back here in the other direction;
// the flag ends that second call at once. Choosing "T2" in ComboBox6 sets ComboBox11, whose signal
// returns at the guard, and the previews are then rebuilt once.
void TForm7::Mirror(QComboBox* from, QComboBox* to) {
    if (mirroring_)
        return;
    mirroring_ = true;
    SelectText(to, from->currentText());
    mirroring_ = false;
    RefreshPreviews();
}

// Reads the choices from the fields, not from the selectors, so a text that is no item of the list
// is looked up as it stands and gives a preview without table columns.
void TForm7::RefreshPreviews() {
    if (!database_)
        return;
    functionPreview_ =
        FunctionTablePreview(database_->ProgramFunctions, controls_.box(6)->currentText());
    prophylaxisPreview_ =
        ProphylaxisPreview(database_->Prophylaxis, controls_.box(7)->currentText());
    keysPreview_ = KeysSchemePreview(database_->KeysScheme, controls_.box(4)->currentText());
    // The models read the preview grids through pointers and cannot notice an assignment, so they
    // are told to reload after it.
    for (GridTableModel* model : {functionModel_, prophylaxisModel_, keysModel_})
        model->Reload();
}

// Index 0 is column 1, so box i lands at i + 2, after the model and version. Execute fills the
// widgets with the same offsets, and the two must stay alike.
ModelFields TForm7::Fields() const {
    ModelFields fields;
    fields[0] = controls_.Edit1->text();
    fields[1] = controls_.Edit2->text();
    for (std::size_t i = 0; i < controls_.boxes.size(); ++i)
        fields[i + 2] = controls_.boxes[i]->currentText();
    return fields;
}

// A refusal leaves the dialog open with the entries as typed, so the user can correct them. Only
// fields that pass reach accept(), and with it CommitModelEdit.
void TForm7::ConfirmClicked() {
    const QString refusal = ModelFieldsRefusal(Fields(), unchangedCode_);
    if (!refusal.isEmpty()) {
        dialogs::dialogs().Problem(refusal, this);
        return;
    }
    accept();
}

// The pointer to the database is kept after the call returns, because later changes in the boxes
// still read it; the database must live as long as the boxes can change.
int TForm7::Execute(ModelEditMode mode, settings::ModelsDatabase& database, int cursorRow) {
    database_ = &database;
    const ModelChoices choices = ChoicesFrom(database);
    mirroring_ = true;
    Refill(controls_.box(4), choices.memoryLayouts);
    Refill(controls_.ComboBox13, choices.memoryLayouts);
    Refill(controls_.box(6), choices.functionTables);
    Refill(controls_.ComboBox11, choices.functionTables);
    Refill(controls_.box(7), choices.prophylaxisTypes);
    Refill(controls_.ComboBox12, choices.prophylaxisTypes);
    // Adding starts from twelve empty strings and does not read the cursor row, which may then be
    // no model row at all.
    const ModelFields fields =
        mode == ModelEditMode::Add ? ModelFields() : FieldsFromRow(database.Models, cursorRow);
    controls_.Edit1->setText(fields[0]);
    controls_.Edit2->setText(fields[1]);
    for (std::size_t i = 0; i < controls_.boxes.size(); ++i)
        SelectText(controls_.boxes[i], fields[i + 2]);
    // Mirror is held back while the fields are set, so the selectors are brought into line here by
    // hand.
    SelectText(controls_.ComboBox11, controls_.box(6)->currentText());
    SelectText(controls_.ComboBox12, controls_.box(7)->currentText());
    SelectText(controls_.ComboBox13, controls_.box(4)->currentText());
    // Only a changed row may keep a code that breaks the rules for new ones. For a copy or an
    // addition the string is empty, so the code is checked in full.
    unchangedCode_ =
        mode == ModelEditMode::Change ? ModelCode(database.Models, cursorRow) : QString();
    // The flag is lowered before the dialog opens, or the user's choices would no longer reach the
    // partner box or the previews.
    mirroring_ = false;
    RefreshPreviews();

    setWindowTitle(mode == ModelEditMode::Change
                       ? QStringLiteral("-Модифициране настройки на модел-")
                       : QStringLiteral("-Създаване на нов Модел-"));
    controls_.SpeedButton10->setText(mode == ModelEditMode::Change ? QStringLiteral("Запази")
                                                                   : QStringLiteral("Добави"));
    controls_.Edit1->setFocus();
    // Closing without OK leaves the models grid untouched. After OK the fields are still readable,
    // since exec() hides the dialog and does not destroy its widgets.
    if (exec() != QDialog::Accepted)
        return -1;
    return CommitModelEdit(mode, database.Models, cursorRow, Fields());
}

} // namespace zrt::service
