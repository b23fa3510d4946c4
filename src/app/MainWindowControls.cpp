#include "app/MainWindowControls.h"

#include "app/Artwork.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zrt::app {

namespace {

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QLabel* Caption(const char* name, const char* text, QWidget* parent) {
    auto* label = new QLabel(Text(text), parent);
    label->setObjectName(Text(name));
    return label;
}

// A sunken value panel. A screen reader reads its value as its text; the label that explains it
// is its buddy and its description, never in the value's place.
QLabel* ValuePanel(const char* name, QLabel* label, int minimumWidth, QWidget* parent) {
    auto* panel = new QLabel(parent);
    panel->setObjectName(Text(name));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    // The panels are built empty and the form's size is fixed afterwards, so this minimum is what
    // reserves room for a value that arrives later.
    panel->setMinimumWidth(minimumWidth);
    panel->setMinimumHeight(24);
    panel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = panel->font();
    bold.setBold(true);
    panel->setFont(bold);
    // A null label is allowed for a panel without a caption; the caller then sets the description
    // itself, as for Panel4.
    if (label) {
        label->setBuddy(panel);
        panel->setAccessibleDescription(label->text());
    }
    return panel;
}

QLabel* Picture(const char* name, const QPixmap& pixmap, QWidget* parent) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(Text(name));
    picture->setPixmap(pixmap);
    picture->setAlignment(Qt::AlignCenter);
    return picture;
}

QToolButton* Button(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(Text(name));
    button->setText(text);
    button->setAccessibleName(text);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(false);
    return button;
}

QComboBox* Combo(const char* name, QLabel* label, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(Text(name));
    if (label) {
        label->setBuddy(combo);
        // The name is copied once: changing the label's text later does not change what a screen
        // reader says.
        combo->setAccessibleName(label->text());
    }
    return combo;
}

QFrame* BuildToolbar(QWidget* form, MainWindowControls& controls) {
    auto* toolbar = new QFrame(form);
    toolbar->setObjectName(QStringLiteral("Panel1"));
    toolbar->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(2);
    for (std::size_t i = 0; i < ToolbarButtons.size(); ++i) {
        const ToolbarButton& entry = ToolbarButtons[i];
        auto* button = Button(entry.objectName, Text(entry.caption), toolbar);
        button->setIcon(ToolbarIcon(entry.action));
        button->setIconSize(QSize(32, 32));
        button->setMinimumWidth(64);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        if (entry.action == ToolbarAction::Exit)
            row->addStretch(1);
        row->addWidget(button);
        controls.toolbarButtons[i] = button;
    }
    return toolbar;
}

QGroupBox* BuildConnectionGroup(QWidget* form, MainWindowControls& c) {
    auto* group = new QGroupBox(form);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(group);

    auto* portLabel = Caption("Label1", "COM Port", group);
    c.ComboBox1 = Combo("ComboBox1", portLabel, group);
    c.ComboBox1->setEditable(true);
    c.ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    c.ComboBox1->setMinimumWidth(220);
    c.ComboBox1->setToolTip(
        Text("Серийният порт на контролера: изберете го от списъка или въведете име или път, "
             "напр. /dev/ttyUSB0, и натиснете Enter."));

    auto* syncLabel = Caption("Label2", "Синхро тип", group);
    c.ComboBox3 = Combo("ComboBox3", syncLabel, group);
    c.ComboBox3->addItems({Text("Net"), Text("IButon"), Text("RFID"), Text("Auto")});
    c.ComboBox3->setCurrentText(Text("RFID"));

    c.SpeedButton1 = Button("SpeedButton1", Text("Връзка"), group);
    c.SpeedButton1->setCheckable(true);
    c.SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    c.SpeedButton1->setMinimumSize(90, 28);

    c.Panel4 = ValuePanel("Panel4", nullptr, 220, group);
    c.Panel4->setAccessibleDescription(Text("Състояние на връзката"));

    c.SpeedButton7 = Button("SpeedButton7", Text("Ping"), group);
    c.SpeedButton7->setToolButtonStyle(Qt::ToolButtonTextOnly);
    c.SpeedButton7->setMinimumSize(90, 28);

    auto* addressLabel = Caption("Label3", "Адрес:", group);
    c.Edit1 = new QLineEdit(Text("A5A5"), group);
    c.Edit1->setObjectName(QStringLiteral("Edit1"));
    c.Edit1->setAccessibleName(addressLabel->text());
    auto* speedLabel = Caption("Label4", "Скорост:", group);
    c.ComboBox2 = Combo("ComboBox2", speedLabel, group);
    c.ComboBox2->setEditable(true);
    c.ComboBox2->setEditText(Text("9600"));
    for (QWidget* hidden : {static_cast<QWidget*>(addressLabel), static_cast<QWidget*>(c.Edit1),
                            static_cast<QWidget*>(speedLabel), static_cast<QWidget*>(c.ComboBox2)})
        hidden->hide();

    grid->addWidget(portLabel, 0, 0);
    grid->addWidget(c.ComboBox1, 0, 1, 1, 2);
    grid->addWidget(syncLabel, 1, 0);
    grid->addWidget(c.ComboBox3, 1, 1, 1, 2);
    grid->addWidget(c.SpeedButton1, 2, 0);
    grid->addWidget(c.Panel4, 2, 1, 1, 2);
    grid->addWidget(c.SpeedButton7, 3, 0);
    grid->setColumnStretch(2, 1);
    return group;
}

QGroupBox* BuildIdentificationGroup(QWidget* form, MainWindowControls& c) {
    auto* group = new QGroupBox(form);
    group->setObjectName(QStringLiteral("GroupBox2"));
    auto* grid = new QGridLayout(group);
    // The panel is passed as a reference to the pointer, so each call fills a field of the struct
    // directly.
    const auto row = [&](int at, const char* labelName, const char* caption, const char* panelName,
                         QLabel*& panel) {
        auto* label = Caption(labelName, caption, group);
        panel = ValuePanel(panelName, label, 120, group);
        grid->addWidget(label, at, 0);
        grid->addWidget(panel, at, 1);
    };
    row(0, "Label5", "Модел:", "Panel6", c.Panel6);
    row(1, "Label6", "Версия:", "Panel7", c.Panel7);
    row(2, "Label7", "Дата Прозв.:", "Panel9", c.Panel9);
    row(3, "Label9", "ОТК:", "Panel10", c.Panel10);
    return group;
}

QGroupBox* BuildSettingsGroup(QWidget* form, MainWindowControls& c) {
    auto* group = new QGroupBox(form);
    group->setObjectName(QStringLiteral("GroupBox3"));
    auto* column = new QVBoxLayout(group);
    // Adds a heading with its value below it and returns only the value label, since the heading
    // never changes. The numbers in the names do not follow the pairs: Label8 is the value under
    // heading Label10.
    const auto labelled = [&](const char* titleName, const char* title, const char* valueName) {
        auto* heading = Caption(titleName, title, group);
        auto* value = Caption(valueName, "", group);
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        value->setStyleSheet(QStringLiteral("color: navy"));
        value->setAccessibleDescription(heading->text());
        heading->setBuddy(value);
        column->addWidget(heading);
        column->addWidget(value);
        return value;
    };
    c.Label8 = labelled("Label10", "Синхронизация", "Label8");
    c.Label12 = labelled("Label11", "Профил", "Label12");
    column->addStretch(1);
    return group;
}

// The timer is returned stopped and repeating: once started it fires at every interval until it is
// stopped.
QTimer* Timer(const char* name, int intervalMs, QObject* parent) {
    auto* timer = new QTimer(parent);
    timer->setObjectName(Text(name));
    timer->setInterval(intervalMs);
    return timer;
}

} // namespace

// Returns null when no table entry has this action, so a caller must check before using the
// result.
QToolButton* MainWindowControls::toolbarButton(ToolbarAction action) const {
    for (std::size_t i = 0; i < ToolbarButtons.size(); ++i) {
        if (ToolbarButtons[i].action == action)
            return toolbarButtons[i];
    }
    return nullptr;
}

MainWindowControls BuildMainWindowControls(QWidget* form) {
    MainWindowControls controls;
    controls.toolbar = BuildToolbar(form, controls);

    auto* body = new QHBoxLayout;
    body->addWidget(Picture("Image1", LockPicture(96), form));
    // The factors share the width 3 to 2 to 1 between the groups as far as their minimum sizes
    // allow; the pictures have factor 0.
    body->addWidget(BuildConnectionGroup(form, controls), 3);
    body->addWidget(BuildIdentificationGroup(form, controls), 2);
    body->addWidget(BuildSettingsGroup(form, controls), 1);
    auto* pictures = new QVBoxLayout;
    pictures->addWidget(Picture("Image2", KeyPicture(56), form));
    pictures->addWidget(Picture("Image3", ControllerPicture(56), form));
    body->addLayout(pictures);

    // Constructing the layout with the form installs it there. A widget holds one layout, so the
    // build runs once per form.
    auto* page = new QVBoxLayout(form);
    page->addWidget(controls.toolbar);
    page->addLayout(body);

    controls.Timer1 = Timer("Timer1", 2000, form);
    controls.Timer3 = Timer("Timer3", 50, form);

    // This has to come after the whole layout is filled, because sizeHint() is computed from it; a
    // widget added later would not enlarge the window.
    form->setFixedSize(form->sizeHint());
    return controls;
}

} // namespace zrt::app
