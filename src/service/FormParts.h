// Controls the service windows share, named and tied to their captions so that a screen reader
// reads each box by its caption and each shown value as its text.
#pragma once

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zrt::service {

QLabel* Caption(QWidget* parent, const char* name, const QString& text);
QPushButton* Button(QWidget* parent, const char* name, const QString& text);
QCheckBox* CheckBox(QWidget* parent, const char* name, const QString& text);
QGroupBox* Group(QWidget* parent, const char* name, const QString& title);
// A box after `caption`, which names it.
QComboBox* Combo(QWidget* parent, const char* name, QLabel* caption, const QStringList& items,
                 bool editable);
QLineEdit* LineEdit(QWidget* parent, const char* name, QLabel* caption);
// A label that shows a value: its text is the value; `caption` describes it.
QLabel* ValueLabel(QWidget* parent, const char* name, QLabel* caption);

// Selects the item whose text is `text`; none when there is no such item (an editable box then
// shows `text` as typed).
void SelectText(QComboBox* box, const QString& text);

// Letters typed into `edit` become upper case.
void UpperCaseAsTyped(QLineEdit* edit);

} // namespace zrt::service
