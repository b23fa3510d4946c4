/*
 * Turns clicks into key operations and their results back into text on the form. A click passes
 * the current values to operations_ and returns; results come back through the listener methods,
 * which fill the result fields or keep a notice until the timer shows it. Beside that runs a
 * two-way coupling: a changed key number selects its user's name, and a name the user picks sets
 * the key number. It relies on list rows matching the rows of users_, so each reset refills the
 * lists.
 */
#include "keys/ui/KeysWindow.h"

#include "dialogs/core/Dialogs.h"
#include "keys/core/KeyNumbers.h"
#include "keys/core/UsersList.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <array>

namespace zrt::keys {

TForm30::TForm30(link::CommLink& link, std::function<bool()> linkEstablished,
                 const UsersList& users, QWidget* parent)
    : ChainWindow(parent), users_(users), operations_(link, std::move(linkEstablished), *this) {
    setObjectName(QStringLiteral("Form30"));
    setWindowTitle(QStringLiteral("-Ключове-"));
    // The controls come first: until this line the pointers in controls_ are null, and both the
    // connections and the name lists use them.
    controls_ = BuildKeysWindowControls(this);
    SetChain(&operations_);
    ConnectControls();
    RefillNameLists();
}

// Each button hands its key numbers to its operation; nothing waits for the reply.
void TForm30::ConnectButtons() {
    const KeysWindowControls& c = controls_;
    const std::pair<QToolButton*, std::function<void()>> buttons[] = {
        {c.SpeedButton1,
         [this, edits = std::array{c.Edit1, c.Edit4}] {
             // The old counts go before the request, so the fields stay empty until a reply fills
             // them.
             for (QLineEdit* edit : edits)
                 edit->clear();
             operations_.ReadKeyCounts();
         }},
        {c.SpeedButton2, [this, key = c.SpinEdit1] { operations_.ReadKeyStatus(key->value()); }},
        {c.SpeedButton3, [this, key = c.SpinEdit2] { operations_.EraseKey(key->value()); }},
        {c.SpeedButton12,
         [this, first = c.SpinEdit7, last = c.SpinEdit8] {
             operations_.EraseRange(first->value(), last->value());
         }},
        {c.SpeedButton4, [this, key = c.SpinEdit3] { operations_.ReplaceKey(key->value()); }},
        {c.SpeedButton5,
         [this, key = c.SpinEdit4, status = c.ComboBox4] {
             operations_.ChangeStatus(key->value(), status->currentIndex());
         }},
        {c.SpeedButton6, [this] { operations_.AddKey(); }},
        {c.SpeedButton7, [this, key = c.SpinEdit5] { operations_.WriteKeyAt(key->value()); }},
        {c.SpeedButton8, [this] { operations_.EraseAll(); }},
        {c.SpeedButton9, [this] { operations_.CheckKey(); }},
        {c.SpeedButton10, [this] { operations_.AddMaster(); }},
    };
    for (const auto& [button, operation] : buttons)
        connect(button, &QToolButton::clicked, this, operation);
}

void TForm30::ConnectControls() {
    const KeysWindowControls& c = controls_;
    ConnectButtons();
    connect(c.SpeedButton11, &QToolButton::clicked, this, &QDialog::reject);
    connect(c.Timer1, &QTimer::timeout, this, &TForm30::ShowNotice);

    connect(c.SpinEdit1, &QSpinBox::valueChanged, this, [this](int key) {
        controls_.SpeedButton2->setText(CheckCaption(key));
        controls_.Edit2->clear();
        controls_.Edit3->clear();
    });
    connect(c.SpinEdit2, &QSpinBox::valueChanged, this, [this](int key) {
        controls_.SpeedButton3->setText(EraseCaption(key));
        CoupleName(1);
    });
    connect(c.SpinEdit3, &QSpinBox::valueChanged, this, [this](int key) {
        controls_.SpeedButton4->setText(ReplaceCaption(key));
        CoupleName(2);
    });
    connect(c.SpinEdit4, &QSpinBox::valueChanged, this, [this] {
        RefreshStatusCaption();
        CoupleName(3);
    });
    connect(c.ComboBox4, &QComboBox::currentIndexChanged, this, &TForm30::RefreshStatusCaption);
    connect(c.SpinEdit5, &QSpinBox::valueChanged, this,
            [this](int key) { controls_.SpeedButton7->setText(WriteCaption(key)); });
    connect(c.SpinEdit6, &QSpinBox::valueChanged, this, [this] {
        controls_.Edit5->clear();
        controls_.Edit6->clear();
    });
    // A start beyond the end takes the end along: with 5 to 8, a start of 10 gives 10 to 10, while
    // a start of 3 leaves the 8.
    connect(c.SpinEdit7, &QSpinBox::valueChanged, this, [this](int first) {
        if (controls_.SpinEdit8->value() < first)
            controls_.SpinEdit8->setValue(first);
    });
    // Only a choice of the user moves the key number; the coupling's own selection does not.
    const auto lists = c.nameLists();
    for (int tag = 1; tag <= 3; ++tag)
        connect(lists[static_cast<std::size_t>(tag - 1)], &QComboBox::activated, this,
                [this, tag](int row) { NameChosen(tag, row); });
}

// The window's top left corner goes to the button's bottom left; null leaves the position alone.
// The reset has to precede exec, which returns only when the window closes.
void TForm30::Execute(QWidget* underButton) {
    if (underButton != nullptr)
        move(underButton->mapToGlobal(QPoint(0, underButton->height())));
    Reset();
    exec();
}

// setValue signals only a change, so a spin edit already at 1 runs no handler; the result fields
// and name lists are therefore renewed explicitly. The range spin edits 7 and 8 keep their
// numbers.
void TForm30::Reset() {
    const KeysWindowControls& c = controls_;
    for (QLineEdit* edit : {c.Edit1, c.Edit2, c.Edit3, c.Edit4, c.Edit5, c.Edit6})
        edit->clear();
    for (QSpinBox* spin :
         {c.SpinEdit1, c.SpinEdit2, c.SpinEdit3, c.SpinEdit4, c.SpinEdit5, c.SpinEdit6})
        spin->setValue(FirstKeyNumber);
    c.ComboBox4->setCurrentIndex(0);
    RefillNameLists();
}

// Each list holds the users' names in row order, and shows the name of the key number beside it.
void TForm30::RefillNameLists() {
    const QStringList names = users_.Names();
    const auto lists = controls_.nameLists();
    for (int tag = 1; tag <= 3; ++tag) {
        QComboBox* list = lists[static_cast<std::size_t>(tag - 1)];
        list->clear();
        list->addItems(names);
        // Filling an empty list selects its first row by itself, so the coupling has to follow
        // addItems.
        CoupleName(tag);
    }
}

void TForm30::CoupleName(int tag) {
    const auto index = static_cast<std::size_t>(tag - 1);
    // FindUserRow gives -1 when nobody holds the number, and index -1 leaves the list without a
    // selection.
    controls_.nameLists()[index]->setCurrentIndex(
        users_.FindUserRow(controls_.coupledSpins()[index]->value()));
}

// The row is checked against the current users, because the list was filled earlier. Key text that
// is not a whole number leaves the spin edit alone. Otherwise setValue limits the number to the
// spin edit's range, and a change runs its handler, which renews the button caption and selects
// the name again.
void TForm30::NameChosen(int tag, int row) {
    if (row < 0 || row >= users_.UserCount())
        return;
    const std::optional<int> key =
        KeyNumberValue(users_.Users()[static_cast<std::size_t>(row)].keyNumber);
    if (key)
        controls_.coupledSpins()[static_cast<std::size_t>(tag - 1)]->setValue(*key);
}

void TForm30::RefreshStatusCaption() {
    controls_.SpeedButton5->setText(
        StatusCaption(controls_.ComboBox4->currentIndex(), controls_.SpinEdit4->value()));
}

// --- Notice ---------------------------------------------------------------------------------

void TForm30::FocusWindow() {
    activateWindow();
}

// One text is kept at a time: a second notice before the timer fires replaces the first and
// restarts the interval.
void TForm30::NoticeDue(const QString& notice) {
    noticeText_ = notice;
    controls_.Timer1->start();
}

void TForm30::ShowNotice() {
    controls_.Timer1->stop();
    // A notice may fall due after the window was closed; it then belongs to the parent, not to a
    // hidden window.
    dialogs::dialogs().Notice(noticeText_, isVisible() ? this : parentWidget());
}

// --- Completion actions ---------------------------------------------------------------------

void TForm30::KeyCountRead(const KeyCounts& counts) {
    controls_.Edit1->setText(QString::number(counts.total));
    controls_.Edit4->setText(QString::number(counts.active));
}

void TForm30::KeyStatusRead(std::uint8_t type, std::uint8_t status) {
    controls_.Edit2->setText(KeyTypeText(type));
    controls_.Edit3->setText(KeyStatusText(status));
}

void TForm30::PresentedKeyRead(const KeyPosition& position) {
    // The number must be set before the texts: a change signals at once, and the handler of
    // SpinEdit6 empties Edit5 and Edit6. In the reverse order the new type and status would be
    // wiped.
    controls_.SpinEdit6->setValue(position.keyNumber);
    controls_.Edit5->setText(KeyTypeText(position.type));
    controls_.Edit6->setText(KeyStatusText(position.status));
}

} // namespace zrt::keys
