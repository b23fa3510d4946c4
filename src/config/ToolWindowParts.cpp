#include "ToolWindowParts.h"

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

QLabel* MakeStatusPanel(const QString& text, QWidget* parent) {
    auto* panel = new QLabel(text, parent);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setMinimumHeight(22);
    return panel;
}

void PlaceUnderButton(QWidget* window, const QWidget* button) {
    if (button == nullptr)
        return;
    window->move(button->mapToGlobal(QPoint(0, button->height())));
}

} // namespace zrt::config
