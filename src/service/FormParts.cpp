#include "service/FormParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zrt::service {

QLabel* Caption(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Buttons in a dialog are auto-default unless told otherwise, and Enter in an entry field
    // would then click one of them.
    button->setAutoDefault(false);
    return button;
}

QCheckBox* CheckBox(QWidget* parent, const char* name, const QString& text) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QGroupBox* Group(QWidget* parent, const char* name, const QString& title) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QString::fromLatin1(name));
    return group;
}

// The first item becomes current as soon as items enter the empty box, so a window that wants a
// blank box must set index -1 itself. The caption's text is copied once as the accessible name; a
// later change of the caption does not reach the box. In an editable box, NoInsert keeps Enter
// from adding the typed text to the list.
QComboBox* Combo(QWidget* parent, const char* name, QLabel* caption, const QStringList& items,
                 bool editable) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(editable);
    if (editable)
        box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    if (caption) {
        caption->setBuddy(box);
        box->setAccessibleName(caption->text());
    }
    return box;
}

QLineEdit* LineEdit(QWidget* parent, const char* name, QLabel* caption) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (caption) {
        caption->setBuddy(edit);
        edit->setAccessibleName(caption->text());
    }
    return edit;
}

QLabel* ValueLabel(QWidget* parent, const char* name, QLabel* caption) {
    auto* value = new QLabel(parent);
    value->setObjectName(QString::fromLatin1(name));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (caption) {
        caption->setBuddy(value);
        // The caption goes into the description, not the name, because an accessible name would be
        // read in place of the label's own text, which is the value.
        value->setAccessibleDescription(caption->text());
    }
    return value;
}

void SelectText(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    // This comes before setEditText because index -1 also clears the edit line. The search is
    // exact and case-sensitive, so "pf" does not select "PF".
    box->setCurrentIndex(index);
    if (index < 0 && box->isEditable())
        box->setEditText(text);
}

void UpperCaseAsTyped(QLineEdit* edit) {
    // textEdited reports the user's edits and not setText, so the replacement below does not call
    // this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // setText moves the cursor to the end; without putting it back, a letter typed in the
        // middle of a word would throw the user out of place.
        const int cursor = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(cursor);
    });
}

} // namespace zrt::service
