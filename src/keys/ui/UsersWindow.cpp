/*
 * Runs the users window over one in-memory list, users_, which is also the table's model, so
 * operations change the list rather than grid cells. Adding and editing go through one reused
 * entry dialog that is prepared before each run, and its pair reaches the list only when the
 * dialog is accepted. Loading, saving, exporting and importing each ask for a path first or
 * midway, and an empty path ends them. Until a save or export, changes stay in memory. Problems
 * come back as text from the list and file functions and are shown here.
 */
#include "keys/ui/UsersWindow.h"

#include "dialogs/core/DialogPlacement.h"
#include "dialogs/core/Dialogs.h"
#include "keys/core/UserEntry.h"
#include "keys/core/UsersFileIo.h"
#include "keys/ui/FileChooser.h"
#include "keys/ui/TitlePanel.h"
#include "keys/ui/UserEntryDialog.h"
#include "settings/DataFolder.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTableView>
#include <QToolButton>

namespace zrt::keys {

namespace {

const QString AllFiles = QStringLiteral("Всички файлове (*)");
const QString CsvExportFilter = QStringLiteral("Text Files (*.csv);;All (*)");
const QString CsvImportFilter = QStringLiteral("CSV (*.csv);;All (*)");

// Reads the name as Latin-1, which suits plain file names; Cyrillic text passed here would be
// garbled.
QString DataFile(const char* name) {
    return settings::ProgramFile(QString::fromLatin1(name));
}

} // namespace

TForm24::TForm24(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form24"));
    setWindowTitle(QStringLiteral("-Потребители-"));
    BuildControls();
    // Owned through its Qt parent, so nothing here deletes it.
    entry_ = new TForm2(this);
}

void TForm24::BuildControls() {
    auto* layout = new QGridLayout(this);
    Panel1 = MakeTitlePanel(this);
    layout->addWidget(Panel1, 0, 0, 1, 4);

    StringGrid1 = new QTableView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setAccessibleName(QStringLiteral("Списък с Потребителите на системата"));
    // The view does not take ownership of the model; users_ stays a plain member of the window.
    StringGrid1->setModel(&users_);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing into cells is off, so a pair can be changed only through the entry dialog and its
    // checks.
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setColumnWidth(UsersList::ColumnSequence, 50);
    StringGrid1->setColumnWidth(UsersList::ColumnKeyNumber, 80);
    StringGrid1->setMinimumSize(460, 320);
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(StringGrid1, 1, 0, 1, 4);

    const auto button = [this](const char* name, const char* caption, void (TForm24::*op)()) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        // The captions are Cyrillic and need UTF-8 decoding, unlike the Latin-1 object names
        // above.
        b->setText(QString::fromUtf8(caption));
        b->setMinimumWidth(110);
        connect(b, &QToolButton::clicked, this, op);
        return b;
    };
    SpeedButton1 = button("SpeedButton1", "Добавяне", &TForm24::AddUser);
    SpeedButton2 = button("SpeedButton2", "Редактиране", &TForm24::EditUser);
    SpeedButton3 = button("SpeedButton3", "Изтриване", &TForm24::DeleteUser);
    SpeedButton7 = button("SpeedButton7", "Експорт", &TForm24::ExpToFile);
    SpeedButton8 = button("SpeedButton8", "Импорт", &TForm24::ImportToFile);
    SpeedButton4 = button("SpeedButton4", "Зареждане", &TForm24::LoadTable);
    SpeedButton5 = button("SpeedButton5", "Запиши", &TForm24::SaveTable);
    SpeedButton6 = new QToolButton(this);
    SpeedButton6->setObjectName(QStringLiteral("SpeedButton6"));
    SpeedButton6->setText(QStringLiteral("Затвори"));
    SpeedButton6->setMinimumWidth(110);
    // Closing saves nothing; unsaved changes remain in users_ while this window object lives.
    connect(SpeedButton6, &QToolButton::clicked, this, &QDialog::reject);
    const QList<QToolButton*> order{SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton7,
                                    SpeedButton8, SpeedButton4, SpeedButton5, SpeedButton6};
    // Four buttons to a row below the title and table: index 3 goes to row 2, column 3, and index
    // 4 starts row 3 at column 0.
    for (int i = 0; i < order.size(); ++i)
        layout->addWidget(order[i], 2 + i / 4, i % 4);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const std::pair<const char*, void (TForm24::*)()> items[] = {
        {"Добавяне", &TForm24::AddUser},
        {"Редактиране", &TForm24::EditUser},
        {"Изтриване", &TForm24::DeleteUser},
        {"Изчисти Всичко", &TForm24::ClearAll},
    };
    for (const auto& [caption, op] : items)
        PopupMenu1->addAction(QString::fromUtf8(caption), this, op);
    // Relies on the clear-all entry being last in items; an entry added after it would take this
    // name instead.
    PopupMenu1->actions().last()->setObjectName(QStringLiteral("N10"));
    // A scroll area reports this position in viewport coordinates, so the viewport does the
    // mapping; mapping from the table itself would shift the menu by the header's height.
    connect(StringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(at));
    });
    // The clicked index is dropped; EditUser works on the current row, which the click has already
    // set.
    connect(StringGrid1, &QTableView::doubleClicked, this, &TForm24::EditUser);
    // Clicks on the sequence column are ignored, as it has no sort of its own.
    connect(StringGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) {
                if (section == UsersList::ColumnKeyNumber)
                    SortBy(SortColumn::KeyNumber);
                else if (section == UsersList::ColumnName)
                    SortBy(SortColumn::Name);
            });
}

void TForm24::ShowTitle(const char* state) {
    Panel1->setText(QStringLiteral("Списък с Потребителите на системата:/") +
                    QString::fromUtf8(state) + QStringLiteral("/"));
}

void TForm24::ReadTableAtStart() {
    users_.ResetSortToggles();
    ReadTable(DataFile(UsersFileName));
}

// The list is replaced even when the read reports a problem, so it then holds whatever users were
// read. Both messages can appear, one for the read and one for the rule.
void TForm24::ReadTable(const QString& path) {
    users_.Clear();
    const UsersRead read = LoadUsersLst(path);
    users_.SetUsers(read.users);
    // At program start the window is still hidden, so the message gets no owner then.
    QWidget* owner = isVisible() ? this : nullptr;
    if (!read.problem.isEmpty())
        dialogs::dialogs().Problem(read.problem, owner);
    // A file that breaks the rule (written by hand or by an older version) is kept whole, so
    // that nobody's name is lost; the user is told what to mend.
    if (const QStringList problems = ListProblems(read.users); !problems.isEmpty())
        dialogs::dialogs().Problem(
            QStringLiteral("Всички потребители от ") + path +
                QStringLiteral(" са заредени, но тези трябва да се поправят (при повтарящ се "
                               "номер на ключ ключовете и събитията показват първия му "
                               "потребител):\n") +
                ProblemLines(problems),
            owner);
}

// Without both widgets the window is not moved but still opens. Placement must come before exec(),
// which returns only when the window closes.
void TForm24::Execute(QWidget* mainWindow, QWidget* toolbar) {
    if (mainWindow != nullptr && toolbar != nullptr) {
        const int toolbarBottom = toolbar->mapToGlobal(QPoint(0, toolbar->height())).y();
        const QScreen* screen = mainWindow->screen();
        const int screenLeft = screen != nullptr ? screen->geometry().left() : 0;
        move(dialogs::BelowToolbar(mainWindow->frameGeometry(), toolbarBottom, size(), screenLeft));
    }
    ShowTitle("Зареден");
    exec();
}

// With no current row this gives 0, so edit and delete then act on the first user. Callers must
// check for an empty list first, because row 0 does not exist there.
int TForm24::CurrentRow() const {
    const int row = StringGrid1->currentIndex().row();
    return row < 0 ? 0 : row;
}

// Sets the current index as well as the selection, since CurrentRow reads the former.
void TForm24::MakeCurrent(int row) {
    StringGrid1->selectRow(row);
    StringGrid1->setCurrentIndex(users_.index(row, 0));
}

void TForm24::AddUser() {
    // The dialog refuses a pair the list cannot take and stays open with it.
    entry_->PrepareAdd(users_);
    if (entry_->exec() != QDialog::Accepted)
        return;
    users_.Append({QString::number(entry_->KeyNumber()), entry_->Name()});
    // The new user is last: with five users before, the count is now 6 and row 5 is selected.
    MakeCurrent(users_.UserCount() - 1);
}

void TForm24::EditUser() {
    if (users_.IsEmpty())
        return;
    // Taken once before the dialog opens, so the row checked by the dialog is the row written.
    const int row = CurrentRow();
    entry_->PrepareEdit(users_, row);
    if (entry_->exec() != QDialog::Accepted)
        return;
    users_.SetUser(row, {QString::number(entry_->KeyNumber()), entry_->Name()});
}

void TForm24::DeleteUser() {
    if (users_.IsEmpty())
        return;
    const int row = CurrentRow();
    const QString question = QStringLiteral("Желате ли Потребител:") +
                             users_.Users()[static_cast<std::size_t>(row)].name +
                             QStringLiteral("\r\n да бъде изтрит?");
    if (dialogs::dialogs().Confirm(question, this))
        users_.RemoveUser(row);
}

void TForm24::ClearAll() {
    users_.Clear();
    ShowTitle("Изчистен");
}

void TForm24::LoadTable() {
    const QString path = fileChooser().Choose({false, DataFile(UsersFileName), AllFiles}, this);
    if (path.isEmpty())
        return;
    // Done only after a path is chosen, so cancelling leaves the sort toggles as they were.
    users_.ResetSortToggles();
    ReadTable(path);
}

void TForm24::SaveTable() {
    // Sorting comes before the file question: a list that cannot be sorted is never written, and
    // cancelling the choice still leaves the window's list sorted.
    if (const std::optional<QString> problem = users_.SortByKeyNumberAscending()) {
        dialogs::dialogs().Problem(*problem, this);
        return;
    }
    const QString path = fileChooser().Choose({true, DataFile(UsersFileName), AllFiles}, this);
    if (path.isEmpty())
        return;
    if (const std::optional<QString> problem = SaveUsersLst(path, users_.Users()))
        dialogs::dialogs().Problem(*problem, this);
}

// Writes the users in their present order, without the sort that SaveTable does first.
void TForm24::ExpToFile() {
    const QString path =
        fileChooser().Choose({true, DataFile(UsersExchangeFileName), CsvExportFilter}, this);
    if (path.isEmpty())
        return;
    if (const std::optional<QString> problem = ExportUsersCsv(path, users_.Users()))
        dialogs::dialogs().Problem(*problem, this);
}

void TForm24::ImportToFile() {
    const QString path =
        fileChooser().Choose({false, DataFile(UsersExchangeFileName), CsvImportFilter}, this);
    if (path.isEmpty())
        return;
    // Read into a local first, so a failed read or a broken rule returns before users_ is touched.
    UsersRead read = ImportUsersCsv(path);
    if (!read.problem.isEmpty()) {
        dialogs::dialogs().Problem(read.problem, this);
        return;
    }
    // The rule of "Добавяне" on every user of the file: all are taken or none.
    if (const QStringList problems = ListProblems(read.users); !problems.isEmpty()) {
        dialogs::dialogs().Problem(
            QStringLiteral("Файлът не е импортиран, нищо не е променено:\n") +
                ProblemLines(problems),
            this);
        return;
    }
    // A file without lines leaves the present list alone instead of emptying it.
    if (!read.noLines)
        users_.SetUsers(std::move(read.users));
}

// Passes only the column; the toggles live in users_ and are reset by the loads.
void TForm24::SortBy(SortColumn column) {
    if (const std::optional<QString> problem = users_.SortStaff(column))
        dialogs::dialogs().Problem(*problem, this);
}

} // namespace zrt::keys
