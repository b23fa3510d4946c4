#include "keycopy/ActivityLamp.h"

#include <QPainter>

namespace zrt::keycopy {

ActivityLamp::ActivityLamp(QColor litColour, QWidget* parent)
    : QWidget(parent), litColour_(litColour) {
    setFixedSize(sizeHint());
}

void ActivityLamp::SetLit(bool lit) {
    if (lit_ == lit)
        return;
    lit_ = lit;
    repaint();
}

void ActivityLamp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.setBrush(lit_ ? litColour_ : litColour_.darker(350));
    painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
}

} // namespace zrt::keycopy
