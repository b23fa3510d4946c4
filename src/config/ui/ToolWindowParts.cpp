#include "config/ui/ToolWindowParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace zrt::config {

QToolButton* MakeSpeedButton(const char* objectName, const QString& caption, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumSize(96, 28);
    return button;
}

QHBoxLayout* ButtonRow(const QList<QToolButton*>& actions, QToolButton* close) {
    auto* row = new QHBoxLayout;
    for (QToolButton* action : actions)
        row->addWidget(action);
    row->addStretch(1);
    row->addWidget(close);
    return row;
}

QLabel* MakeStatusPanel(const QString& text, QWidget* parent) {
    auto* panel = new QLabel(text, parent);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setMinimumHeight(22);
    return panel;
}

} // namespace zrt::config
