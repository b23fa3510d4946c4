/*
 * Builds a fixed-size frameless window from a white panel, painted locks, a version label and a
 * read-only text, and runs it modally. Presses on the panel, pictures and label arrive through the
 * event filter, presses on the window itself through mousePressEvent, and both end in accept().
 * The text box gets no filter, so a press there is left to it.
 */
#include "dialogs/ui/AboutWindow.h"

#include "ZrtVersion.h"
#include "dialogs/core/DialogPlacement.h"
#include "dialogs/ui/DialogWidgets.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>

namespace zrt::dialogs {

namespace {

// The artwork: a lock drawn in the program's colours, so no picture file is needed.
QPixmap lockPicture(int size, const QColor& colour) {
    // Each coordinate is a fraction of `size`, so one drawing serves both the 120 and the 56 pixel
    // picture.
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, size / 10.0);
    painter.setPen(pen);
    // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half of the
    // ellipse. Its ends lie at 0.08 + 0.5 / 2 = 0.33 of the height, where the two straight lines
    // take over and run down to the body at 0.45.
    painter.drawArc(QRectF(size * 0.28, size * 0.08, size * 0.44, size * 0.5), 0, 180 * 16);
    painter.drawLine(QPointF(size * 0.28, size * 0.33), QPointF(size * 0.28, size * 0.45));
    painter.drawLine(QPointF(size * 0.72, size * 0.33), QPointF(size * 0.72, size * 0.45));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(size * 0.15, size * 0.45, size * 0.7, size * 0.48), size * 0.06,
                            size * 0.06);
    // The keyhole is painted last, or the body would cover it.
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(size * 0.5, size * 0.64), size * 0.06, size * 0.06);
    return pixmap;
}

// The window has always written the version with dashes: 1.0.0.6 reads "Версия:1-0-0-6".
QString versionCaption() {
    return QStringLiteral("Версия:") + QString::fromLatin1(zrt::Version).replace(u'.', u'-');
}

} // namespace

AboutWindow::AboutWindow(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("-За Програмата-"));
    setFixedSize(454, 398);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(0, 0, 454, 398);
    panel->setFrameShape(QFrame::Box);
    // Without this a child frame does not fill its background, and the white palette below would
    // not show.
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    closeOnClick(panel);

    closeOnClick(MakePicture(panel, QStringLiteral("Image1"), lockPicture(120, QColor(0, 0, 128)),
                             {167, 16, 120, 120}));
    closeOnClick(MakePicture(panel, QStringLiteral("Image2"), lockPicture(56, QColor(160, 0, 0)),
                             {40, 48, 56, 56}));
    closeOnClick(MakePicture(panel, QStringLiteral("Image3"), lockPicture(56, QColor(0, 110, 0)),
                             {358, 48, 56, 56}));

    closeOnClick(
        MakeBoldLabel(panel, QStringLiteral("Label1"), versionCaption(), {0, 146, 454, 24}));

    auto* text = new QPlainTextEdit(panel);
    text->setObjectName(QStringLiteral("Memo1"));
    text->setReadOnly(true);
    text->setGeometry(24, 184, 406, 190);
    text->setPlainText(QStringLiteral(
        "ZRT_ZEVE\n\n"
        "Програма за настройка, обслужване и извличане на събития от електронните заключващи "
        "системи Tessan.\n\n"
        "Управление на ключовете, часовника, програмируемите функции, параметрите, "
        "профилактиката и паметта на събитията на контролера по сериен порт.\n\n"
        "Vorn"));
    // QPlainTextEdit has no alignment setting of its own, so the centring goes through its
    // document.
    text->document()->setDefaultTextOption(QTextOption(Qt::AlignCenter));
}

void AboutWindow::closeOnClick(QWidget* widget) {
    widget->installEventFilter(this);
}

void AboutWindow::Execute(QWidget* mainWindow, QWidget* toolbar) {
    if (mainWindow) {
        const QRect frame = mainWindow->window()->frameGeometry();
        // The bottom edge is needed in global coordinates, like the frame: a 40 pixel high toolbar
        // whose top is at 130 gives 170. Without a toolbar the frame's top stands in.
        const int toolbarBottom =
            toolbar ? toolbar->mapToGlobal(QPoint(0, toolbar->height())).y() : frame.top();
        const QScreen* screen = mainWindow->screen();
        // The left edge of a second screen need not be 0.
        const int screenLeft = screen ? screen->geometry().left() : 0;
        move(BelowToolbar(frame, toolbarBottom, size(), screenLeft));
    }
    exec();
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        accept();
        // Swallows the press, so it goes no further than this filter.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AboutWindow::mousePressEvent(QMouseEvent*) {
    accept();
}

void AboutWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // ActivationChange comes on gaining and on losing activation, and isActiveWindow tells them
    // apart. The isVisible test ignores changes that arrive while the window is hidden.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        accept();
}

} // namespace zrt::dialogs
