#include "service/FunctionTableEditRules.h"

#include "dialogs/core/Dialogs.h"
#include "settings/ModelsDatabase.h"

#include <QStringList>
#include <algorithm>

namespace zrt::service {

namespace {

using settings::Grid;

// Row 0 holds the titles, so a table takes 25 rows and the row index equals the position number.
constexpr int TableRows = FunctionPositions + 1;

QString TypeTitle(int number) {
    return QStringLiteral("T%1T").arg(number);
}

QString NameTitle(int number) {
    return QStringLiteral("T%1").arg(number);
}

// For number 5 the titles are "NF", "T5T" and "T5", and column 0 reads 1 to 24 below them. Types
// and names are left unset.
Grid EmptyTable(int number) {
    Grid table(3);
    table.resize(TableRows);
    table.set(0, 0, QStringLiteral("NF"));
    table.set(0, 1, TypeTitle(number));
    table.set(0, 2, NameTitle(number));
    for (int position = 1; position <= FunctionPositions; ++position)
        table.set(position, 0, QString::number(position));
    return table;
}

// The number n of a title "T" + n + "T" (or of any title: its characters between the first and
// the last); 0 when they are no number.
int NumberInside(const QString& title) {
    // "T12T" has 4 characters, so the 2 from index 1 give 12. Titles of one or two characters,
    // such as "T7", give 0.
    return title.size() > 2 ? title.mid(1, title.size() - 2).toInt() : 0;
}

// A grid that receives a table has room for all its positions, numbered.
void MakeRoomForPositions(Grid& grid) {
    // The grid only grows here: a grid with more rows keeps them, and position labels that are
    // already filled stay as they are.
    grid.resize(std::max(grid.rowCount(), TableRows));
    for (int position = 1; position <= FunctionPositions; ++position)
        if (grid.at(position, 0).isEmpty())
            grid.set(position, 0, QString::number(position));
}

} // namespace

// Resets what an earlier edit left behind, so one object can serve many edits. When it returns
// false the mode is already the new one, but the table and number are still the old ones, so the
// caller must not go on to Commit.
bool FunctionTableEditRules::Open(TableEditMode mode, const Grid& grid, int cursorColumn) {
    mode_ = mode;
    typeColumn_ = -1;
    cursorOnTypeColumn_ = false;
    if (mode == TableEditMode::New) {
        // The last title in text order gives the number: "NF", "T1T", "T1", "T2T", "T2" end with
        // "T2T" once sorted, so the new table is number 3. With no titles the number is 1.
        QStringList titles = grid.row(0);
        std::sort(titles.begin(), titles.end());
        const QString highest = titles.isEmpty() ? QString() : titles.last();
        dialogs::dialogs().ShowMessage(highest, nullptr);
        number_ = NumberInside(highest) + 1;
        table_ = EmptyTable(number_);
        return true;
    }
    if (cursorColumn <= 0 || cursorColumn >= grid.columnCount()) {
        dialogs::dialogs().Problem(
            QStringLiteral("Селектирайте Профил за може да бъде рдактиран!"));
        return false;
    }
    // The cursor may stand on either column of the pair. With "T2T" in column 3 and "T2" in column
    // 4, both cursor positions lead to type column 3 and name column 4.
    cursorOnTypeColumn_ = grid.at(0, cursorColumn).endsWith(QLatin1Char('T'));
    typeColumn_ = cursorOnTypeColumn_ ? cursorColumn : cursorColumn - 1;
    const int nameColumn = typeColumn_ + 1;
    // Read from the name title, "T2" giving 2; a title whose rest is no number gives 0.
    number_ = grid.at(0, nameColumn).mid(1).toInt();
    table_ = EmptyTable(number_);
    // Row 0 is copied too, so the table keeps the titles it has in the grid until SetNumber
    // replaces them. A copy therefore starts with the name of its source, and MayConfirm holds it
    // back until it gets a free number.
    for (int row = 0; row < TableRows; ++row) {
        table_.set(row, 1, grid.at(row, typeColumn_));
        table_.set(row, 2, grid.at(row, nameColumn));
    }
    return true;
}

QString FunctionTableEditRules::Name() const {
    return NameTitle(number_);
}

QString FunctionTableEditRules::Caption() const {
    switch (mode_) {
    case TableEditMode::Change:
        return QStringLiteral("-Промяна профил програмируеми функции-");
    case TableEditMode::Copy:
        return QStringLiteral("-Копиране профил програмируеми функции-");
    case TableEditMode::New:
        break;
    }
    return QStringLiteral("-Създаване профил програмируеми функции-");
}

// The cursor's column matters for this caption alone; Commit adds a new pair for a copy whichever
// caption was shown.
QString FunctionTableEditRules::ConfirmCaption() const {
    const bool save =
        mode_ == TableEditMode::Change || (mode_ == TableEditMode::Copy && cursorOnTypeColumn_);
    return save ? QStringLiteral("Запази") : QStringLiteral("Добави");
}

// The titles live in row 0 of the table, and Commit writes that row as it stands, so number and
// titles have to change together.
void FunctionTableEditRules::SetNumber(int number) {
    number_ = number;
    table_.set(0, 1, TypeTitle(number));
    table_.set(0, 2, NameTitle(number));
}

bool FunctionTableEditRules::Put(int position, const QString& type, const QString& name) {
    if (position < 1 || position > FunctionPositions)
        return false;
    // Checked before either cell is written, so a refused name leaves the old type and name of the
    // position in place.
    const QString problem = settings::StoredCellProblem(name);
    if (!problem.isEmpty()) {
        dialogs::dialogs().Problem(QStringLiteral("Името „%1“ съдържа %2 и не може да бъде "
                                                  "записано в базата с модели!")
                                       .arg(name, problem));
        return false;
    }
    table_.set(position, 1, type);
    table_.set(position, 2, name);
    return true;
}

void FunctionTableEditRules::Erase(int position) {
    if (position < 1 || position > FunctionPositions)
        return;
    table_.set(position, 1, QString());
    table_.set(position, 2, QString());
}

// Goes through positions 1 to 24 and so leaves the titles and the position labels alone.
void FunctionTableEditRules::Clear() {
    for (int position = 1; position <= FunctionPositions; ++position)
        Erase(position);
}

// Change writes back over its own columns, so finding its own name in the grid is expected there
// and is not tested.
bool FunctionTableEditRules::MayConfirm(const Grid& grid) const {
    if (mode_ == TableEditMode::Change || grid.columnTitled(Name()) < 0)
        return true;
    dialogs::dialogs().Notice(QStringLiteral("Профил с име ") + Name() +
                              QStringLiteral(" вече съществува!"));
    return false;
}

bool FunctionTableEditRules::AskLeave() const {
    return dialogs::dialogs().Confirm(
        QStringLiteral("Желаете ли изход от менюто за промяна на профили програмируеми функции?"));
}

// Nothing in the grid is touched before the question is answered with yes. The column remembered
// by Open is used in Change, so the grid's columns must not move between the two calls.
bool FunctionTableEditRules::Commit(Grid& grid) const {
    dialogs::Dialogs& ask = dialogs::dialogs();
    int typeColumn = typeColumn_;
    if (mode_ == TableEditMode::Change) {
        if (!ask.Confirm(QStringLiteral("Желаете ли Профил ") + Name() +
                         QStringLiteral(" да бъде променен?")))
            return false;
    } else {
        if (!ask.Confirm(QStringLiteral("Желаете ли Профил ") + Name() +
                         QStringLiteral(" да бъде създаден?")))
            return false;
        // The old column count is the index of the first new column: a grid of 5 columns gets
        // types in column 5 and names in column 6, and has 7 afterwards.
        typeColumn = grid.columnCount();
        grid.setColumnCount(typeColumn + 2);
    }
    // The rows must exist before the loop writes all 25 of them. The titles in row 0 are written
    // with the rest, which is how a new pair gets its name.
    MakeRoomForPositions(grid);
    for (int row = 0; row < TableRows; ++row) {
        grid.set(row, typeColumn, table_.at(row, 1));
        grid.set(row, typeColumn + 1, table_.at(row, 2));
    }
    return true;
}

} // namespace zrt::service
