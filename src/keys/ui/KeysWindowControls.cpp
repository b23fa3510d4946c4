/*
 * Builds the widgets of the keys window and returns pointers to them. Each panel is described as a
 * list of entries that pair the address of a pointer in the result with an object name and a
 * caption; Panel creates the matching widget, stores it through that address and adds it to its
 * row. The entry's pointer type decides which kind of widget is made. The form owns the widgets
 * through Qt parents, so the pointers are valid as long as the form lives.
 */
#include "keys/ui/KeysWindowControls.h"

#include "keys/core/KeyCommands.h"
#include "keys/core/KeyNumbers.h"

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
#include <initializer_list>
#include <variant>

namespace zrt::keys {

namespace {

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

constexpr int ButtonWidth = 230;

// A control of a panel: where the controls keep it, its objectName, and its caption: a button's
// text, or the label before any other control.
struct PanelControl {
    // The address of the caller's pointer, not of a widget: the widget does not exist yet, and
    // Place writes it there. The address must not be null.
    std::variant<QToolButton**, QSpinBox**, QLineEdit**, QComboBox**> control;
    const char* name;
    QString caption;
};

// A numbered panel: its number at the left edge, its bold centred title, then a row of controls.
class Panel {
public:
    // Nests the layouts as number, then a column of title over control row. The frame and its
    // labels are children of the form, so they outlive this Panel object, which is needed only
    // while the row is filled.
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
        // The same width for "1:" and "10:" lets the contents of all panels start at the same left
        // edge.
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

    void Add(const PanelControl& control) {
        // The visit recovers the slot's exact type, and *slot is passed by reference so that the
        // chosen Place overload can assign the caller's pointer. Another kind of control needs
        // both a variant alternative and an overload.
        std::visit([&](auto* slot) { Place(*slot, control.name, control.caption); },
                   control.control);
    }

    // A row without a name or status list ends in free space; a list takes the rest itself.
    void End() {
        if (!hasList_)
            row_->addStretch(1);
    }

private:
    void Place(QToolButton*& button, const char* name, const QString& caption) {
        button = new QToolButton(frame_);
        button->setObjectName(Text(name));
        button->setText(caption);
        // The window rewrites some captions as key numbers change; a fixed width keeps the
        // controls to the right from shifting.
        button->setFixedWidth(ButtonWidth);
        row_->addWidget(button);
    }

    void Place(QSpinBox*& spin, const char* name, const QString& caption) {
        spin = new QSpinBox(frame_);
        spin->setObjectName(Text(name));
        // The range also binds later calls from code: setValue with a number outside it is moved
        // to the nearer limit.
        spin->setRange(FirstKeyNumber, LastKeyNumber);
        spin->setValue(FirstKeyNumber);
        Caption(caption, spin);
        row_->addWidget(spin);
    }

    void Place(QLineEdit*& edit, const char* name, const QString& caption) {
        edit = new QLineEdit(frame_);
        edit->setObjectName(Text(name));
        edit->setReadOnly(true);
        edit->setFixedWidth(120);
        Caption(caption, edit);
        row_->addWidget(edit);
    }

    void Place(QComboBox*& combo, const char* name, const QString& caption) {
        combo = new QComboBox(frame_);
        combo->setObjectName(Text(name));
        combo->setMinimumWidth(180);
        Caption(caption, combo);
        // Stretch 1 gives the list the row's spare width. In the status panel two lists share it,
        // and hasList_ stops End from adding an empty stretch that would take a part.
        row_->addWidget(combo, 1);
        hasList_ = true;
    }

    // The caption stands before its control and names it for a screen reader.
    void Caption(const QString& caption, QWidget* control) {
        auto* label = new QLabel(caption, frame_);
        label->setBuddy(control);
        control->setAccessibleName(label->text().trimmed());
        row_->addWidget(label);
    }

    QFrame* frame_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    bool hasList_ = false;
};

// Controls appear from left to right in the order of the list. End comes last, because whether the
// row needs free space is known only after every control is placed.
void AddPanel(QWidget* form, QVBoxLayout* column, const char* number, const char* title,
              std::initializer_list<PanelControl> controls) {
    Panel panel(number, title, form, column);
    for (const PanelControl& control : controls)
        panel.Add(control);
    panel.End();
}

} // namespace

// The slot addresses point into the local c and are used only during the build, so returning the
// struct by value is fine: the copy carries the finished widget pointers. The form must not have a
// layout yet, as Qt refuses a second one. The order of creation is also the default tab order, so
// moving a panel moves its place in the keyboard sequence.
KeysWindowControls BuildKeysWindowControls(QWidget* form) {
    KeysWindowControls c;
    auto* column = new QVBoxLayout(form);
    column->setSpacing(3);
    column->setContentsMargins(6, 6, 6, 6);
    const QString keyNumber = Text("Ключ Ном:");
    const QString name = Text("Име:");
    const QString type = Text("Тип:");
    const QString status = Text("Статус:");

    AddPanel(form, column, "1:", "Проверка на общият брой ключове",
             {{&c.SpeedButton1, "SpeedButton1", Text("Провери общият бр. кл-ве")},
              {&c.Edit1, "Edit1", Text("Бр. Кл-ве:")},
              {&c.Edit4, "Edit4", Text("Бр. акт. кл-ве")}});
    AddPanel(form, column, "2:", "Проверка Позиция на ключ",
             {{&c.SpeedButton2, "SpeedButton2", CheckCaption(FirstKeyNumber)},
              {&c.SpinEdit1, "SpinEdit1", keyNumber},
              {&c.Edit2, "Edit2", type},
              {&c.Edit3, "Edit3", status}});
    AddPanel(form, column, "3:", "Изтриване на ключ",
             {{&c.SpeedButton3, "SpeedButton3", EraseCaption(FirstKeyNumber)},
              {&c.SpinEdit2, "SpinEdit2", keyNumber},
              {&c.ComboBox1, "ComboBox1", name}});
    AddPanel(form, column, "3:", "Изтриване на ключ",
             {{&c.SpeedButton12, "SpeedButton12", RangeCaption()},
              {&c.SpinEdit7, "SpinEdit7", Text("От Ключ  :")},
              {&c.SpinEdit8, "SpinEdit8", Text("До Ключ  :")}});
    AddPanel(form, column, "4:", "Замяна на ключ",
             {{&c.SpeedButton4, "SpeedButton4", ReplaceCaption(FirstKeyNumber)},
              {&c.SpinEdit3, "SpinEdit3", keyNumber},
              {&c.ComboBox2, "ComboBox2", name}});
    AddPanel(form, column, "5:", "Смяна статус на ключ",
             {{&c.SpeedButton5, "SpeedButton5", StatusCaption(0, FirstKeyNumber)},
              {&c.SpinEdit4, "SpinEdit4", keyNumber},
              {&c.ComboBox3, "ComboBox3", name},
              {&c.ComboBox4, "ComboBox4", status}});
    // The row index is what the window hands to ChangeStatus and StatusCaption, so the items must
    // keep the order of KeyStatusChoices. The first item added becomes the current one, which
    // agrees with the index 0 used for the button's caption above.
    for (const KeyStatusChoice& choice : KeyStatusChoices)
        c.ComboBox4->addItem(Text(choice.shown));
    AddPanel(form, column, "6:", "Добавяне на ключ",
             {{&c.SpeedButton6, "SpeedButton6", AddKeyCaption()}});
    AddPanel(form, column, "7:", "Запис на ключ в позиция",
             {{&c.SpeedButton7, "SpeedButton7", WriteCaption(FirstKeyNumber)},
              {&c.SpinEdit5, "SpinEdit5", keyNumber}});
    AddPanel(form, column, "8:", "Изтриване на всички ключове",
             {{&c.SpeedButton8, "SpeedButton8", EraseAllCaption()}});
    AddPanel(form, column, "9:", "Проверка номер на ключ",
             {{&c.SpeedButton9, "SpeedButton9", Text("Провери ключ")},
              {&c.SpinEdit6, "SpinEdit6", keyNumber},
              {&c.Edit5, "Edit5", type},
              {&c.Edit6, "Edit6", status}});
    // Read-only stops typing and stepping by the user, while setValue from code still works; that
    // is how the number of an identified key gets here.
    c.SpinEdit6->setReadOnly(true);
    c.SpinEdit6->setButtonSymbols(QAbstractSpinBox::NoButtons);
    AddPanel(form, column, "10:", "Запис на Мастер Ключ",
             {{&c.SpeedButton10, "SpeedButton10", MasterCaption()}});

    c.SpeedButton11 = new QToolButton(form);
    c.SpeedButton11->setObjectName(QStringLiteral("SpeedButton11"));
    c.SpeedButton11->setText(Text("Затвори"));
    c.SpeedButton11->setFixedWidth(ButtonWidth);
    column->addWidget(c.SpeedButton11, 0, Qt::AlignHCenter);

    // The timer is left stopped here; the window starts it for each notice, and single shot makes
    // it fire once per start.
    c.Timer1 = new QTimer(form);
    c.Timer1->setObjectName(QStringLiteral("Timer1"));
    c.Timer1->setInterval(1);
    c.Timer1->setSingleShot(true);
    return c;
}

} // namespace zrt::keys
