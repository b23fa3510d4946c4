/*
 * Builds the widgets of the service menu on an empty dialog and returns pointers to the ones its
 * window works with later. Each group or tab has its own build function, which creates and lays
 * out the widgets and writes their pointers into one ServiceMenuControls struct, passed by
 * reference from BuildServiceMenuControls down. The grids show data models supplied by the caller,
 * so these must exist before the build. No button is connected to an action here; that is left to
 * the owner of the form. Qt's parent links own the widgets, so the struct holds only borrowed
 * pointers.
 */
#include "service/ServiceMenuControls.h"

#include "service/FormParts.h"
#include "service/GridView.h"
#include "service/ModelsList.h"
#include "service/ProfileListBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace zrt::service {

namespace {

// The models grid alone passes this height; the other three grids leave MakeGridView to its
// default.
constexpr int ModelRowHeight = 16;
// Room around a header's text: the section's frame and a little air.
constexpr int HeaderPadding = 10;

// Lines a caption takes when wrapped in a section of `width`.
int WrappedLines(const QFontMetrics& metrics, const QString& caption, int width) {
    // The padding comes off first, so the text is measured in the room it really gets. The 1000 is
    // only height to wrap into and does not affect the count.
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, width - HeaderPadding, 1000),
                                               Qt::AlignCenter | Qt::TextWordWrap, caption);
    // Rounds up to whole lines: with a line height of 15, a wrapped height of 30 gives 44 / 15 = 2
    // and 31 gives 45 / 15 = 3.
    return (wrapped.height() + metrics.height() - 1) / metrics.height();
}

// A grid's column captions in full: each column at least as wide as the longest word of its
// caption and wide enough to hold it in two lines, the header as tall as the tallest caption.
void FitHeaders(QTableView* grid) {
    QHeaderView* header = grid->horizontalHeader();
    const QAbstractItemModel* model = grid->model();
    const QFontMetrics metrics(header->font());
    // Starts at one, so a model without columns still gets a header one line high.
    int lines = 1;
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString caption = model->headerData(column, Qt::Horizontal).toString();
        // Starting from the present size means a fit only ever widens a column, and running it
        // again over fitted columns leaves them as they are.
        int width = header->sectionSize(column);
        // Wrapping breaks between words, so the longest word sets the least width: a word of 52
        // pixels needs 52 + 10 = 62.
        for (const QString& word : caption.split(u' ', Qt::SkipEmptyParts))
            width = std::max(width, metrics.horizontalAdvance(word) + HeaderPadding);
        // A caption of many short words passes the word test above and may still need three lines.
        // The column then grows by about one character at a time until two are enough.
        while (WrappedLines(metrics, caption, width) > 2)
            width += metrics.averageCharWidth();
        header->resizeSection(column, width);
        // Counted at the final width, because widening changes how the caption wraps.
        lines = std::max(lines, WrappedLines(metrics, caption, width));
    }
    // All columns share one header height, so the largest count decides: two lines of 15 pixels
    // give 2 * 15 + 10 = 40.
    header->setMinimumHeight(lines * metrics.height() + HeaderPadding);
}

// The grid must already have its data model, which supplies the captions and the reset signal. A
// model set on the grid later would not be followed. The grid is also the context object of the
// connection, so the lambda is dropped when the grid is destroyed and cannot run on a dead
// pointer.
void ReadableHeaders(QTableView* grid) {
    QHeaderView* header = grid->horizontalHeader();
    // The same flags as in WrappedLines, so the header draws its captions with the wrapping that
    // was measured.
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    header->setTextElideMode(Qt::ElideNone);
    FitHeaders(grid);
    // After the grid's own widths come back with a new database.
    QObject::connect(grid->model(), &QAbstractItemModel::modelReset, grid,
                     [grid] { FitHeaders(grid); });
}

QGroupBox* BuildProfilesGroup(QWidget* parent, ServiceMenuControls& c) {
    auto* group = Group(parent, "GroupBox1", QStringLiteral("Профили"));
    auto* grid = new QGridLayout(group);
    auto* listCaption = Caption(group, "Label7", QStringLiteral("Профил:"));
    // Created directly and not through Combo, so the caption's buddy and the accessible name are
    // set by hand below.
    c.ComboBox6 = new ProfileListBox(group);
    c.ComboBox6->setObjectName(QStringLiteral("ComboBox6"));
    listCaption->setBuddy(c.ComboBox6);
    c.ComboBox6->setAccessibleName(listCaption->text());
    c.ComboBox6->setMinimumWidth(200);
    c.CheckBox6 = CheckBox(group, "CheckBox6",
                           QStringLiteral("Използване на Настройки по подразбиране за Модела"));
    auto* activeCaption = Caption(group, "Label9", QStringLiteral("Активен Профил"));
    c.Label8 = ValueLabel(group, "Label8", activeCaption);
    c.Label8->setStyleSheet(QStringLiteral("color: blue; font-weight: bold"));
    c.SpeedButton1 = Button(group, "SpeedButton1", QStringLiteral("Презареди"));
    c.SpeedButton2 = Button(group, "SpeedButton2", QStringLiteral("Запиши"));
    c.SpeedButton5 = Button(group, "SpeedButton5", QStringLiteral("Активирай Профил"));
    c.SpeedButton20 = Button(group, "SpeedButton20", QStringLiteral("Изтриване на Профил"));

    // The four buttons of the last row define the four columns; the widgets above them span the
    // rest of their rows.
    grid->addWidget(listCaption, 0, 0);
    grid->addWidget(c.ComboBox6, 0, 1, 1, 3);
    grid->addWidget(c.CheckBox6, 1, 0, 1, 4);
    grid->addWidget(activeCaption, 2, 0);
    grid->addWidget(c.Label8, 2, 1, 1, 3);
    grid->addWidget(c.SpeedButton1, 3, 0);
    grid->addWidget(c.SpeedButton2, 3, 1);
    grid->addWidget(c.SpeedButton5, 3, 2);
    grid->addWidget(c.SpeedButton20, 3, 3);
    return group;
}

QGroupBox* BuildProfileEditor(QWidget* parent, ServiceMenuControls& c) {
    auto* group = Group(parent, "GroupBox2", QStringLiteral("Настройки на профил "));
    auto* grid = new QGridLayout(group);
    // The next free grid row. The name takes row 0, the five lists rows 1 to 5, and the buttons
    // end up in row 6. The lambda below advances it by reference, so the order of its calls is the
    // order on the form.
    int row = 0;
    auto* nameCaption = Caption(group, "Label1", QStringLiteral("Име на Прифила"));
    c.Edit1 = LineEdit(group, "Edit1", nameCaption);
    grid->addWidget(nameCaption, row, 0);
    grid->addWidget(c.Edit1, row++, 1, 1, 2);
    const auto box = [&](const char* name, const char* captionName, const QString& text,
                         const QStringList& items, bool editable) {
        auto* caption = Caption(group, captionName, text);
        auto* combo = Combo(group, name, caption, items, editable);
        grid->addWidget(caption, row, 0);
        grid->addWidget(combo, row, 1);
        ++row;
        return combo;
    };
    // The only editable list of the five: its text can be something that is not among SyncItems,
    // so the selected index alone does not tell what was entered.
    c.ComboBox1 = box("ComboBox1", "Label2", QStringLiteral("Синхронизация"), SyncItems(), true);
    c.ComboBox2 =
        box("ComboBox2", "Label3", QStringLiteral("Дължина на ключа"), KeyLengthItems(), false);
    c.ComboBox3 =
        box("ComboBox3", "Label4", QStringLiteral("Макс. бр. ключове"), KeysMaxItems(), false);
    c.ComboBox4 =
        box("ComboBox4", "Label5", QStringLiteral("Ползв. ключове"), UsedKeysItems(), false);
    c.ComboBox5 =
        box("ComboBox5", "Label6", QStringLiteral("Програм. функ."), ProgramFunctionItems(), false);
    c.CheckBox1 = CheckBox(group, "CheckBox1", QStringLiteral("Проблеми и напомняния"));
    c.CheckBox2 = CheckBox(group, "CheckBox2", QStringLiteral("Часовник"));
    c.CheckBox3 = CheckBox(group, "CheckBox3", QStringLiteral("Параметри"));
    c.CheckBox4 = CheckBox(group, "CheckBox4", QStringLiteral("Профилактика"));
    c.CheckBox5 = CheckBox(group, "CheckBox5", QStringLiteral("Памет"));
    // The switches stand beside the lists, so that the editor is no taller than the profiles
    // group and the models grid below gets the height.
    int switchRow = 1;
    // Puts CheckBox1 to CheckBox5 in rows 1 to 5, one beside each list. A sixth switch would fall
    // in row 6, which the buttons span across all three columns.
    for (QCheckBox* check : {c.CheckBox1, c.CheckBox2, c.CheckBox3, c.CheckBox4, c.CheckBox5})
        grid->addWidget(check, switchRow++, 2);
    grid->setColumnMinimumWidth(2, 0);
    grid->setHorizontalSpacing(12);
    c.SpeedButton13 = Button(group, "SpeedButton13", QStringLiteral("Добави"));
    c.SpeedButton14 = Button(group, "SpeedButton14", QStringLiteral("Изчисти"));
    c.SpeedButton15 = Button(group, "SpeedButton15", QStringLiteral("Промени"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(c.SpeedButton13);
    buttons->addWidget(c.SpeedButton14);
    buttons->addWidget(c.SpeedButton15);
    grid->addLayout(buttons, row, 0, 1, 3);
    return group;
}

QGroupBox* BuildModelsGroup(QWidget* parent, ServiceMenuControls& c, GridTableModel* models) {
    auto* group = Group(parent, "GroupBox3", QStringLiteral("Списък на моделите"));
    auto* column = new QVBoxLayout(group);

    auto* top = new QHBoxLayout;
    c.SpeedButton3 = Button(group, "SpeedButton3", QStringLiteral("копирай настройките в Профил"));
    auto* filterCaption = Caption(group, "Label10", QStringLiteral(" Филтер:"));
    // Every position of the mask is optional and ">" turns the letter into a capital. The dash is
    // part of the mask, so an untouched field does not read as an empty string.
    c.MaskEdit1 = LineEdit(group, "MaskEdit1", filterCaption);
    // A letter, three digits, a fixed "-", four digits; blanks read as spaces.
    c.MaskEdit1->setInputMask(QStringLiteral(">a000-0000; "));
    c.MaskEdit1->setMaximumWidth(90);
    auto* searchCaption = Caption(group, "Label11", QStringLiteral("Търсене:"));
    c.Edit2 = LineEdit(group, "Edit2", searchCaption);
    c.Edit2->setMaximumWidth(90);
    UpperCaseAsTyped(c.Edit2);
    c.SpeedButton16 = Button(group, "SpeedButton16", QStringLiteral("Търси"));
    c.SpeedButton19 = Button(group, "SpeedButton19", QStringLiteral("Активирай Профил За Модел"));
    top->addWidget(c.SpeedButton3);
    top->addWidget(filterCaption);
    top->addWidget(c.MaskEdit1);
    top->addWidget(searchCaption);
    top->addWidget(c.Edit2);
    top->addWidget(c.SpeedButton16);
    top->addWidget(c.SpeedButton19);
    top->addStretch(1);
    column->addLayout(top);

    // Thirteen starting widths in column order, 720 pixels together, which leaves room in the 1040
    // pixel form for the headers to widen some of them.
    c.StringGrid1 = MakeGridView(group, "StringGrid1", models,
                                 {25, 45, 45, 70, 60, 65, 45, 45, 95, 50, 45, 85, 45},
                                 QAbstractItemView::SelectRows, ModelRowHeight);
    c.StringGrid1->setAccessibleName(group->title());
    // Has to follow MakeGridView, since it reads the captions from the grid's model.
    ReadableHeaders(c.StringGrid1);
    // The stretch gives the grid the spare height, while the button rows above and below keep
    // their own.
    column->addWidget(c.StringGrid1, 1);

    auto* bottom = new QHBoxLayout;
    c.SpeedButton4 = Button(group, "SpeedButton4", QStringLiteral("Зареди"));
    c.SpeedButton8 = Button(group, "SpeedButton8", QStringLiteral("Запиши"));
    c.SpeedButton17 = Button(group, "SpeedButton17", QStringLiteral("Редактирай"));
    c.SpeedButton21 = Button(group, "SpeedButton21", QStringLiteral("Копирай"));
    c.SpeedButton6 = Button(group, "SpeedButton6", QStringLiteral("Добави"));
    c.SpeedButton7 = Button(group, "SpeedButton7", QStringLiteral("Изтрии"));
    c.SpeedButton10 = Button(group, "SpeedButton10", QStringLiteral("Изчисти"));
    // The order of this list is the order from left to right; the numbers in the names play no
    // part in it.
    for (QPushButton* button : {c.SpeedButton4, c.SpeedButton8, c.SpeedButton17, c.SpeedButton21,
                                c.SpeedButton6, c.SpeedButton7, c.SpeedButton10})
        bottom->addWidget(button);
    bottom->addStretch(1);
    column->addLayout(bottom);
    return group;
}

// The tab is created without a parent and belongs to nobody until addTab takes it over.
QWidget* BuildProfilesTab(ServiceMenuControls& c, GridTableModel* models) {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet1"));
    auto* grid = new QGridLayout(tab);
    auto* left = new QVBoxLayout;
    left->addWidget(BuildProfilesGroup(tab, c));
    // Keeps the profiles group at the top when the editor beside it is taller.
    left->addStretch(1);
    grid->addLayout(left, 0, 0);
    grid->addWidget(BuildProfileEditor(tab, c), 0, 1);
    grid->addWidget(BuildModelsGroup(tab, c, models), 1, 0, 1, 2);
    grid->setRowStretch(1, 1);
    return tab;
}

QWidget* BuildTablesTab(ServiceMenuControls& c, const ServiceMenuGrids& grids) {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet2"));
    auto* column = new QVBoxLayout(tab);

    auto* functions = Group(tab, "GroupBox4", QStringLiteral("Таблица Програмируеми Функции"));
    auto* functionsColumn = new QVBoxLayout(functions);
    auto* toolbar = new QHBoxLayout;
    c.SpeedButton9 = Button(functions, "SpeedButton9", QStringLiteral("Редактиране"));
    c.SpeedButton22 = Button(functions, "SpeedButton22", QStringLiteral("Копирай"));
    c.SpeedButton23 = Button(functions, "SpeedButton23", QStringLiteral("Нов"));
    toolbar->addWidget(c.SpeedButton9);
    toolbar->addWidget(c.SpeedButton22);
    toolbar->addWidget(c.SpeedButton23);
    toolbar->addStretch(1);
    functionsColumn->addLayout(toolbar);
    // One column of 20 pixels, then five pairs of 23 and 170: 20 + 5 * 193 = 985. Selection goes
    // by whole columns here, by rows in the other three grids.
    c.StringGrid2 = MakeGridView(functions, "StringGrid2", grids.programFunctions,
                                 {20, 23, 170, 23, 170, 23, 170, 23, 170, 23, 170},
                                 QAbstractItemView::SelectColumns);
    c.StringGrid2->setAccessibleName(functions->title());
    functionsColumn->addWidget(c.StringGrid2);
    // With a stretch of 2 here and 1 for the lower pair, spare height is shared two to one.
    column->addWidget(functions, 2);

    auto* lower = new QHBoxLayout;
    auto* prophylaxis = Group(tab, "GroupBox5", QStringLiteral("Таблица Критерии и Броячи"));
    auto* prophylaxisColumn = new QVBoxLayout(prophylaxis);
    c.StringGrid3 = MakeGridView(prophylaxis, "StringGrid3", grids.prophylaxis,
                                 {30, 30, 30, 30, 30, 30}, QAbstractItemView::SelectRows);
    c.StringGrid3->setAccessibleName(prophylaxis->title());
    prophylaxisColumn->addWidget(c.StringGrid3);
    auto* keys = Group(tab, "GroupBox6", QStringLiteral("Таблица Ключове"));
    auto* keysColumn = new QVBoxLayout(keys);
    c.StringGrid4 = MakeGridView(keys, "StringGrid4", grids.keysScheme, {40, 60, 60},
                                 QAbstractItemView::SelectRows);
    c.StringGrid4->setAccessibleName(keys->title());
    keysColumn->addWidget(c.StringGrid4);
    lower->addWidget(prophylaxis);
    lower->addWidget(keys);
    column->addLayout(lower, 1);

    auto* bottom = new QHBoxLayout;
    c.SpeedButton11 = Button(tab, "SpeedButton11", QStringLiteral("Презареди"));
    bottom->addWidget(c.SpeedButton11);
    bottom->addStretch(1);
    column->addLayout(bottom);
    return tab;
}

} // namespace

// Call it once per form: the layout is installed on the form itself, and Qt does not replace an
// existing layout with a second one.
ServiceMenuControls BuildServiceMenuControls(QDialog* form, const ServiceMenuGrids& grids) {
    ServiceMenuControls c;
    form->setWindowTitle(QStringLiteral("-Сервизно меню-"));
    // Larger than the designed 792 x 585 pixels, so that the models grid shows its thirteen
    // columns and a dozen rows; a smaller screen shrinks it.
    form->resize(1040, 680);
    auto* column = new QVBoxLayout(form);
    c.PageControl1 = new QTabWidget(form);
    c.PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The pages are added in display order, and each call fills its part of the struct before the
    // next begins.
    c.PageControl1->addTab(BuildProfilesTab(c, grids.models), QStringLiteral("Профили"));
    c.PageControl1->addTab(BuildTablesTab(c, grids),
                           QStringLiteral("Програмируеми Функции/Критерии и Броячи/Ключове"));
    column->addWidget(c.PageControl1, 1);

    auto* bottom = new QHBoxLayout;
    c.BitBtn1 = Button(form, "BitBtn1", QStringLiteral("Запази"));
    c.BitBtn2 = Button(form, "BitBtn2", QStringLiteral("Затвори"));
    bottom->addStretch(1);
    bottom->addWidget(c.BitBtn1);
    bottom->addWidget(c.BitBtn2);
    column->addLayout(bottom);
    return c;
}

} // namespace zrt::service
