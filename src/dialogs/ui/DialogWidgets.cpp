/*
 * Creates labels at fixed places inside a parent. The parent owns each label, so callers keep the
 * returned pointer without deleting it.
 */
#include "dialogs/ui/DialogWidgets.h"

#include <QLabel>

namespace zrt::dialogs {

QLabel* MakeBoldLabel(QWidget* parent, const QString& name, const QString& text,
                      const QRect& place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // The font is changed as a copy and set back, which keeps the label's family and size.
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QLabel* MakePicture(QWidget* parent, const QString& name, const QPixmap& picture,
                    const QRect& place) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(picture);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(place);
    return label;
}

} // namespace zrt::dialogs
