#include "KeysWindowControls.h"

#include "KeyCommands.h"
#include "KeyNumbers.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zrt::keys {

namespace {

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// One width for the buttons, so that the controls after them start at the same place in each
// panel.
constexpr int ButtonWidth = 230;

// A numbered panel: its number at the left edge, its bold centred title, then a row of controls.
class Panel {
public:
    // The frame hangs on the form and the labels on the frame, so a Panel can be a short-lived
    // local while its widgets stay.
    Panel(const char* number, const char* title, QWidget* form, QVBoxLayout* column) {
        frame_ = new QFrame(form);
        frame_->setFrameShape(QFrame::StyledPanel);
        auto* outer = new QHBoxLayout(frame_);
        // Eleven panels stand one above the other: tight margins keep the window on a laptop's
        // 768-pixel screen.
        outer->setContentsMargins(6, 4, 6, 4);
        auto* numberLabel = new QLabel(Text(number), frame_);
        QFont bold = numberLabel->font();
        bold.setBold(true);
        numberLabel->setFont(bold);
        // A fixed width keeps titles and buttons aligned between a one-digit number such as 9: and
        // the wider 10:.
        numberLabel->setFixedWidth(28);
        outer->addWidget(numberLabel);
        auto* inner = new QVBoxLayout;
        inner->setSpacing(2);
        outer->addLayout(inner);
        auto* titleLabel = new QLabel(Text(title), frame_);
        titleLabel->setFont(bold);
        titleLabel->setAlignment(Qt::AlignCenter);
        inner->addWidget(titleLabel);
        row_ = new QHBoxLayout;
        inner->addLayout(row_);
        frame_->setAccessibleName(Text(title));
        column->addWidget(frame_);
    }

    QToolButton* Button(const char* name, const QString& caption) {
        auto* button = new QToolButton(frame_);
        button->setObjectName(Text(name));
        button->setText(caption);
        button->setFixedWidth(ButtonWidth);
        row_->addWidget(button);
        return button;
    }

    QSpinBox* Spin(const char* name, const char* caption) {
        auto* spin = new QSpinBox(frame_);
        spin->setObjectName(Text(name));
        spin->setRange(FirstKeyNumber, LastKeyNumber);
        spin->setValue(FirstKeyNumber);
        Caption(caption, spin);
        row_->addWidget(spin);
        return spin;
    }

    QLineEdit* Edit(const char* name, const char* caption) {
        auto* edit = new QLineEdit(frame_);
        edit->setObjectName(Text(name));
        edit->setReadOnly(true);
        edit->setFixedWidth(120);
        Caption(caption, edit);
        row_->addWidget(edit);
        return edit;
    }

    QComboBox* Combo(const char* name, const char* caption) {
        auto* combo = new QComboBox(frame_);
        combo->setObjectName(Text(name));
        combo->setMinimumWidth(180);
        Caption(caption, combo);
        row_->addWidget(combo, 1);
        return combo;
    }

    void Stretch() { row_->addStretch(1); }

private:
    // The caption stands before its control and names it for a screen reader.
    void Caption(const char* caption, QWidget* control) {
        auto* label = new QLabel(Text(caption), frame_);
        label->setBuddy(control);
        control->setAccessibleName(label->text().trimmed());
        row_->addWidget(label);
    }

    QFrame* frame_ = nullptr;
    QHBoxLayout* row_ = nullptr;
};

} // namespace

KeysWindowControls BuildKeysWindowControls(QWidget* form) {
    KeysWindowControls c;
    auto* column = new QVBoxLayout(form);
    column->setSpacing(3);
    column->setContentsMargins(6, 6, 6, 6);

    Panel counts("1:", "Проверка на общият брой ключове", form, column);
    c.SpeedButton1 = counts.Button("SpeedButton1", Text("Провери общият бр. кл-ве"));
    c.Edit1 = counts.Edit("Edit1", "Бр. Кл-ве:");
    c.Edit4 = counts.Edit("Edit4", "Бр. акт. кл-ве");
    counts.Stretch();

    Panel check("2:", "Проверка Позиция на ключ", form, column);
    c.SpeedButton2 = check.Button("SpeedButton2", CheckCaption(FirstKeyNumber));
    c.SpinEdit1 = check.Spin("SpinEdit1", "Ключ Ном:");
    c.Edit2 = check.Edit("Edit2", "Тип:");
    c.Edit3 = check.Edit("Edit3", "Статус:");
    check.Stretch();

    Panel erase("3:", "Изтриване на ключ", form, column);
    c.SpeedButton3 = erase.Button("SpeedButton3", EraseCaption(FirstKeyNumber));
    c.SpinEdit2 = erase.Spin("SpinEdit2", "Ключ Ном:");
    c.ComboBox1 = erase.Combo("ComboBox1", "Име:");

    Panel range("3:", "Изтриване на ключ", form, column);
    c.SpeedButton12 = range.Button("SpeedButton12", Text("Изтрии диапазон от ключове"));
    c.SpinEdit7 = range.Spin("SpinEdit7", "От Ключ  :");
    c.SpinEdit8 = range.Spin("SpinEdit8", "До Ключ  :");
    range.Stretch();

    Panel replace("4:", "Замяна на ключ", form, column);
    c.SpeedButton4 = replace.Button("SpeedButton4", ReplaceCaption(FirstKeyNumber));
    c.SpinEdit3 = replace.Spin("SpinEdit3", "Ключ Ном:");
    c.ComboBox2 = replace.Combo("ComboBox2", "Име:");

    Panel status("5:", "Смяна статус на ключ", form, column);
    c.SpeedButton5 = status.Button("SpeedButton5", StatusCaption(0, FirstKeyNumber));
    c.SpinEdit4 = status.Spin("SpinEdit4", "Ключ Ном:");
    c.ComboBox3 = status.Combo("ComboBox3", "Име:");
    c.ComboBox4 = status.Combo("ComboBox4", "Статус:");
    for (const KeyStatusChoice& choice : KeyStatusChoices)
        c.ComboBox4->addItem(Text(choice.shown));

    Panel add("6:", "Добавяне на ключ", form, column);
    c.SpeedButton6 = add.Button("SpeedButton6", Text("Добави ключ"));
    add.Stretch();

    Panel write("7:", "Запис на ключ в позиция", form, column);
    c.SpeedButton7 = write.Button("SpeedButton7", WriteCaption(FirstKeyNumber));
    c.SpinEdit5 = write.Spin("SpinEdit5", "Ключ Ном:");
    write.Stretch();

    Panel eraseAll("8:", "Изтриване на всички ключове", form, column);
    c.SpeedButton8 = eraseAll.Button("SpeedButton8", Text("Изтрии ВСИЧКИ ключове"));
    eraseAll.Stretch();

    Panel identify("9:", "Проверка номер на ключ", form, column);
    c.SpeedButton9 = identify.Button("SpeedButton9", Text("Провери ключ"));
    c.SpinEdit6 = identify.Spin("SpinEdit6", "Ключ Ном:");
    c.SpinEdit6->setReadOnly(true);
    c.SpinEdit6->setButtonSymbols(QAbstractSpinBox::NoButtons);
    c.Edit5 = identify.Edit("Edit5", "Тип:");
    c.Edit6 = identify.Edit("Edit6", "Статус:");
    identify.Stretch();

    Panel master("10:", "Запис на Мастер Ключ", form, column);
    c.SpeedButton10 = master.Button("SpeedButton10", Text("Запиши Мастер Ключ"));
    master.Stretch();

    c.SpeedButton11 = new QToolButton(form);
    c.SpeedButton11->setObjectName(QStringLiteral("SpeedButton11"));
    c.SpeedButton11->setText(Text("Затвори"));
    c.SpeedButton11->setFixedWidth(ButtonWidth);
    column->addWidget(c.SpeedButton11, 0, Qt::AlignHCenter);

    c.Timer1 = new QTimer(form);
    c.Timer1->setObjectName(QStringLiteral("Timer1"));
    c.Timer1->setInterval(1);
    c.Timer1->setSingleShot(true);
    return c;
}

} // namespace zrt::keys
