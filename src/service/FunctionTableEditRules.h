// What the programmable-function table editor (TForm9) does, without widgets. A table is a pair
// of columns of the programmable-function grid, its types titled "T" + n + "T" and its names
// titled "T" + n; the editor works on a copy of 24 positions and, after its question, puts the
// copy back in place of the table (Change) or as a new pair at the grid's right end (Copy, New).
#pragma once

#include "settings/Grid.h"

#include <QString>

namespace zrt::service {

enum class TableEditMode { Change = 1, Copy = 2, New = 3 };

inline constexpr int FunctionPositions = 24;

class FunctionTableEditRules {
public:
    // Starts an edit of `grid`, whose cursor is on `cursorColumn`. Change and Copy take the
    // table at the cursor and refuse column 0 with a problem message (false); New shows the
    // highest title of the grid and numbers the new table after it.
    bool Open(TableEditMode mode, const settings::Grid& grid, int cursorColumn);

    TableEditMode Mode() const { return mode_; }
    // Columns "NF", types and names; rows 1 to 24 are the positions.
    const settings::Grid& Table() const { return table_; }
    int Number() const { return number_; }
    // "T" + the number.
    QString Name() const;
    // "Запази" or "Добави".
    QString ConfirmCaption() const;
    QString Caption() const;

    // Renames the table under edit to "T" + `number`.
    void SetNumber(int number);
    // Puts a type and a name at `position` (1 to 24; any other position changes nothing). A
    // name the models database cannot hold is refused with a problem message.
    bool Put(int position, const QString& type, const QString& name);
    // Empties the type and name at `position`.
    void Erase(int position);
    // Empties every position.
    void Clear();

    // Whether the confirm button may close the editor: always in Change; in Copy and New only
    // when no column of the grid has the table's name yet (else a notice).
    bool MayConfirm(const settings::Grid& grid) const;
    // The question of "Затвори".
    bool AskLeave() const;
    // After OK: the mode's question, and on "Да" the table goes into `grid`. True when written.
    bool Commit(settings::Grid& grid) const;

private:
    TableEditMode mode_ = TableEditMode::Change;
    settings::Grid table_{3};
    int number_ = 0;
    int typeColumn_ = -1; // the table's type column in the grid (Change, Copy)
    bool cursorOnTypeColumn_ = false;
};

} // namespace zrt::service
