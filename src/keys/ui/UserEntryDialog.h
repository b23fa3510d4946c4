// TForm2, the key/user entry dialog of the users window: a key number and a name, in add or in
// edit mode. "Добави" (or Enter) takes the pair only when the users list's rule allows it (no key
// number another user carries, one the key table has, a name the users file can hold); a refused
// pair leaves the dialog open, with what was typed, and a message saying what to change.
#pragma once

#include "keys/core/UsersList.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zrt::keys {

class TForm2 final : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    // Sets the dialog up over the list it adds to or edits, which must outlive the exec() that
    // follows.
    void PrepareAdd(const UsersList& users);
    void PrepareEdit(const UsersList& users, int row);

    int KeyNumber() const;
    QString Name() const;

    QLabel* Panel1 = nullptr; // title
    QSpinBox* SpinEdit1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Добави"
    QPushButton* BitBtn2 = nullptr; // "Отказ"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AddClicked();

    const UsersList* users_ = nullptr;
    // The row being edited, or -1 when adding.
    int row_ = -1;
};

} // namespace zrt::keys
