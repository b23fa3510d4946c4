/*
 * Asks for one key number and name, either for a new user or for an existing row. PrepareAdd or
 * PrepareEdit comes before the dialog is shown: it stores the list and row and fills the fields.
 * The add button checks the entry against that list and closes the dialog only when there is no
 * problem. The list itself is not changed here; the entry is read through KeyNumber and Name.
 */
#include "keys/ui/UserEntryDialog.h"

#include "dialogs/core/DialogPlacement.h"
#include "dialogs/core/Dialogs.h"
#include "keys/core/UserEntry.h"
#include "keys/ui/TitlePanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <limits>

namespace zrt::keys {

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("-Ключ/Потребител"));
    auto* layout = new QGridLayout(this);

    Panel1 = MakeTitlePanel(this);
    layout->addWidget(Panel1, 0, 0, 1, 2);

    auto* captions = new QLabel(QStringLiteral(" Номер ключ   Име на Потребител"), this);
    captions->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(captions, 1, 0, 1, 2);

    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // No limits of its own: "Добави" says what the key table takes.
    SpinEdit1->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    SpinEdit1->setAccessibleName(QStringLiteral("Номер ключ"));
    layout->addWidget(SpinEdit1, 2, 0);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("Име на Потребител"));
    Edit1->setMinimumWidth(240);
    layout->addWidget(Edit1, 2, 1);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Добави"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Отказ"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons, 3, 0, 1, 2);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm2::AddClicked);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Row -1 marks an entry that is not in the list yet. The list is kept by pointer and must live
// until the dialog is done with it.
void TForm2::PrepareAdd(const UsersList& users) {
    users_ = &users;
    row_ = -1;
    Panel1->setText(QStringLiteral("Добавяне на Нов Потребител"));
    SpinEdit1->setValue(users.ProposedKeyNumber());
    Edit1->clear();
}

void TForm2::PrepareEdit(const UsersList& users, int row) {
    users_ = &users;
    row_ = row;
    // at() throws for a row outside the list; a negative row turns into a huge index and throws
    // too.
    const UserRow& user = users.Users().at(static_cast<std::size_t>(row));
    Panel1->setText(QStringLiteral("Редеактиране на Потребител"));
    // Key text that is not a whole number shows as 0.
    SpinEdit1->setValue(KeyNumberValue(user.keyNumber).value_or(0));
    Edit1->setText(user.name);
}

int TForm2::KeyNumber() const {
    return SpinEdit1->value();
}

QString TForm2::Name() const {
    return Edit1->text();
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QWidget* owner = parentWidget()) {
        QPoint place = dialogs::CenteredOn(owner->frameGeometry(), frameGeometry().size());
        // Centring on an owner near the left edge can give a negative x; -90, for example, becomes
        // 0, so the dialog's left side stays at the edge.
        place.setX(std::max(0, place.x()));
        move(place);
    }
    Edit1->setFocus();
    // With the old name selected, typing replaces it at once.
    Edit1->selectAll();
}

void TForm2::AddClicked() {
    // The number goes in as plain decimal text, the form the list holds. On a problem the dialog
    // stays open with the input intact.
    const QString problem = UserProblem(users_ ? users_->Users() : UserRows(), row_,
                                        {QString::number(KeyNumber()), Name()});
    if (!problem.isEmpty()) {
        dialogs::dialogs().Problem(problem, this);
        return;
    }
    accept();
}

} // namespace zrt::keys
