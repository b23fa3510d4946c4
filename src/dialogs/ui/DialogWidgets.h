// Controls the program's dialogs share: the bold centred message label and the picture.
#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace zrt::dialogs {

// A bold, centred, word-wrapped label named `name` at `place` in `parent`.
QLabel* MakeBoldLabel(QWidget* parent, const QString& name, const QString& text,
                      const QRect& place);
// A label named `name` showing `picture` centred at `place` in `parent`.
QLabel* MakePicture(QWidget* parent, const QString& name, const QPixmap& picture,
                    const QRect& place);

} // namespace zrt::dialogs
