#include "KeysWindow.h"

#include "CommLink.h"
#include "Dialogs.h"
#include "KeyNumbers.h"
#include "UsersList.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace zrt::keys {

namespace {

const QString NoLinkMessage = QStringLiteral("Нямате изградена връзка към Устройството!");

} // namespace

TForm30::TForm30(link::CommLink& link, std::function<bool()> linkEstablished,
                 const UsersList& users, QWidget* parent)
    : QDialog(parent), linkEstablished_(std::move(linkEstablished)), users_(users),
      operations_(link, *this) {
    setObjectName(QStringLiteral("Form30"));
    setWindowTitle(QStringLiteral("-Ключове-"));
    controls_ = BuildKeysWindowControls(this);
    RegisterKeyDecoderRows(link.Decoder());
    ConnectControls();
    RefillNameLists();
}

void TForm30::ConnectControls() {
    const KeysWindowControls& c = controls_;
    const std::pair<QToolButton*, void (TForm30::*)()> buttons[] = {
        {c.SpeedButton1, &TForm30::CountsClicked},   {c.SpeedButton2, &TForm30::CheckClicked},
        {c.SpeedButton3, &TForm30::EraseClicked},    {c.SpeedButton12, &TForm30::EraseRangeClicked},
        {c.SpeedButton4, &TForm30::ReplaceClicked},  {c.SpeedButton5, &TForm30::StatusClicked},
        {c.SpeedButton6, &TForm30::AddClicked},      {c.SpeedButton7, &TForm30::WriteClicked},
        {c.SpeedButton8, &TForm30::EraseAllClicked}, {c.SpeedButton9, &TForm30::IdentifyClicked},
        {c.SpeedButton10, &TForm30::MasterClicked},
    };
    for (const auto& [button, handler] : buttons)
        connect(button, &QToolButton::clicked, this, handler);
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

void TForm30::Execute(QWidget* underButton) {
    if (underButton != nullptr)
        move(underButton->mapToGlobal(QPoint(0, underButton->height())));
    Reset();
    exec();
}

void TForm30::Reset() {
    const KeysWindowControls& c = controls_;
    // Emptied directly and not left to the valueChanged handlers: a spin edit already at
    // FirstKeyNumber sends no signal below, and its old results would stay.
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
        // Adding items to an empty list makes Qt select row 0, so CoupleName has to follow, or
        // each list would show the first user whatever its number.
        list->addItems(names);
        CoupleName(tag);
    }
}

void TForm30::CoupleName(int tag) {
    const auto index = static_cast<std::size_t>(tag - 1);
    controls_.nameLists()[index]->setCurrentIndex(
        users_.FindUserRow(controls_.coupledSpins()[index]->value()));
}

void TForm30::NameChosen(int tag, int row) {
    // The list is a copy from the last refill, so its row is checked against the users as they are
    // now.
    if (row < 0 || row >= users_.UserCount())
        return;
    const std::optional<int> key =
        KeyNumberValue(users_.Users()[static_cast<std::size_t>(row)].keyNumber);
    // A changed number calls CoupleName in return, but selecting a row by code does not send
    // `activated`, so the round ends there. A key number that gives no value leaves the spin edit
    // alone.
    if (key)
        controls_.coupledSpins()[static_cast<std::size_t>(tag - 1)]->setValue(*key);
}

void TForm30::RefreshStatusCaption() {
    controls_.SpeedButton5->setText(
        StatusCaption(controls_.ComboBox4->currentIndex(), controls_.SpinEdit4->value()));
}

// --- Guard, confirmation, notice ------------------------------------------------------------

bool TForm30::Connected() {
    if (linkEstablished_ && linkEstablished_())
        return true;
    dialogs::dialogs().Problem(NoLinkMessage, this);
    activateWindow();
    return false;
}

bool TForm30::ConnectedAndConfirmed(const QString& question) {
    return Connected() && dialogs::dialogs().Confirm(question, this);
}

void TForm30::NoticeDue(const QString& notice) {
    // One text is held: a notice that comes before the timer fires replaces the earlier one and
    // restarts the interval.
    noticeText_ = notice;
    controls_.Timer1->start();
}

void TForm30::ShowNotice() {
    controls_.Timer1->stop();
    // A write may finish after the window has closed, and the message then belongs to the parent
    // widget instead of a hidden window.
    dialogs::dialogs().Notice(noticeText_, isVisible() ? this : parentWidget());
}

// A range erase learns of a refusal inside a reply's hand-off, which must not wait on a dialog.
void TForm30::CommandRefused(const QString& problem) {
    QTimer::singleShot(1, this, [this, problem] {
        dialogs::dialogs().Problem(problem, isVisible() ? this : parentWidget());
    });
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
    // The number goes first: when it changes, its handler empties Edit5 and Edit6, and texts set
    // before it would be lost.
    controls_.SpinEdit6->setValue(position.keyNumber);
    controls_.Edit5->setText(KeyTypeText(position.type));
    controls_.Edit6->setText(KeyStatusText(position.status));
}

// --- Buttons --------------------------------------------------------------------------------

void TForm30::CountsClicked() {
    controls_.Edit1->clear();
    controls_.Edit4->clear();
    if (Connected())
        operations_.ReadKeyCounts();
}

void TForm30::CheckClicked() {
    if (Connected())
        operations_.ReadKeyStatus(controls_.SpinEdit1->value());
}

void TForm30::EraseClicked() {
    const int key = controls_.SpinEdit2->value();
    if (ConnectedAndConfirmed(EraseQuestion(key)))
        operations_.EraseKey(key);
}

void TForm30::EraseRangeClicked() {
    if (!Connected())
        return;
    const int first = controls_.SpinEdit7->value();
    const int last = controls_.SpinEdit8->value();
    if (last < first) {
        dialogs::dialogs().Problem(RangeBackwardsMessage(first, last), this);
        return;
    }
    if (dialogs::dialogs().Confirm(EraseRangeQuestion(first, last), this))
        operations_.EraseRange(first, last);
}

void TForm30::ReplaceClicked() {
    const int key = controls_.SpinEdit3->value();
    if (ConnectedAndConfirmed(ReplaceQuestion(key)))
        operations_.ReplaceKey(key);
}

void TForm30::StatusClicked() {
    const int choice = controls_.ComboBox4->currentIndex();
    if (choice < 0)
        return;
    const int key = controls_.SpinEdit4->value();
    if (ConnectedAndConfirmed(StatusQuestion(choice, key)))
        operations_.ChangeStatus(key, choice);
}

void TForm30::AddClicked() {
    if (ConnectedAndConfirmed(AddQuestion()))
        operations_.AddKey();
}

void TForm30::WriteClicked() {
    const int key = controls_.SpinEdit5->value();
    if (ConnectedAndConfirmed(WriteQuestion(key)))
        operations_.WriteKeyAt(key);
}

void TForm30::EraseAllClicked() {
    if (ConnectedAndConfirmed(EraseAllQuestion()))
        operations_.EraseAll();
}

void TForm30::IdentifyClicked() {
    if (ConnectedAndConfirmed(CheckQuestion()))
        operations_.CheckKey();
}

void TForm30::MasterClicked() {
    if (ConnectedAndConfirmed(MasterQuestion()))
        operations_.AddMaster();
}

} // namespace zrt::keys
