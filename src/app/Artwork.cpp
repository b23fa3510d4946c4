/*
 * Turns vector shapes into square pixmaps. The public functions pick a shape, a colour and a size
 * and hand Drawn a callable; Drawn prepares the pixmap and a scaled painter, then runs it. The
 * shape helpers share one coordinate space with y growing downwards, and each sets its own pen and
 * brush instead of relying on what an earlier one left. Nothing is cached, so each call paints
 * afresh.
 */
#include "app/Artwork.h"

#include <QPainter>
#include <QPainterPath>

namespace zrt::app {

namespace {

const QColor Navy(0, 0, 128);
const QColor Maroon(160, 0, 0);
const QColor Green(0, 110, 0);

constexpr int IconSize = 32;

// Runs a drawing on a transparent square in a 0..100 coordinate space.
template <typename Draw> QPixmap Drawn(int size, Draw draw) {
    // QPixmap needs a QGuiApplication to exist, so the pictures cannot be made during static
    // initialisation.
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined until filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pen widths scale along with the coordinates: at size 32 a unit is 0.32 pixels, so a pen of
    // width 10 paints 3.2 pixels.
    painter.scale(size / 100.0, size / 100.0);
    draw(painter);
    return pixmap;
}

// Clears the brush as well, so closed shapes drawn next are outlines only; a fill has to be set
// after this call.
void StrokeWith(QPainter& p, const QColor& colour, qreal width) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
}

void DrawKey(QPainter& p, const QColor& colour) {
    StrokeWith(p, colour, 10);
    p.drawEllipse(QPointF(28, 50), 16, 16);
    p.drawLine(QPointF(44, 50), QPointF(90, 50));
    p.drawLine(QPointF(78, 50), QPointF(78, 66));
    p.drawLine(QPointF(64, 50), QPointF(64, 62));
}

void DrawLock(QPainter& p, const QColor& colour) {
    StrokeWith(p, colour, 10);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock, so this
    // is the upper half. It ends at y = 8 + 50 / 2 = 33, where the two straight lines take over
    // down to the body at 45.
    p.drawArc(QRectF(28, 8, 44, 50), 0, 180 * 16);
    p.drawLine(QPointF(28, 33), QPointF(28, 45));
    p.drawLine(QPointF(72, 33), QPointF(72, 45));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(15, 45, 70, 48), 6, 6);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(50, 64), 6, 6);
}

void DrawController(QPainter& p, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(14, 14, 72, 72), 8, 8);
    StrokeWith(p, colour, 6);
    for (int k = 0; k < 4; ++k) {
        // Pins stand at x = 25, 42, 59 and 76, and touch the body's edges at y = 14 and 86.
        const qreal at = 25 + k * 17;
        p.drawLine(QPointF(at, 2), QPointF(at, 14));
        p.drawLine(QPointF(at, 86), QPointF(at, 98));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 220, 120));
    p.drawEllipse(QPointF(34, 34), 7, 7);
}

void DrawClock(QPainter& p) {
    StrokeWith(p, Navy, 8);
    p.drawEllipse(QPointF(50, 50), 40, 40);
    p.drawLine(QPointF(50, 50), QPointF(50, 22));
    p.drawLine(QPointF(50, 50), QPointF(70, 60));
}

void DrawFunctions(QPainter& p) {
    StrokeWith(p, Navy, 8);
    for (int row = 0; row < 3; ++row) {
        const qreal y = 22 + row * 28;
        p.drawRect(QRectF(10, y - 9, 18, 18));
        p.drawLine(QPointF(40, y), QPointF(90, y));
    }
    // The tick lies over the first box only, which spans y 13 to 31.
    StrokeWith(p, Green, 8);
    p.drawLine(QPointF(13, 22), QPointF(19, 28));
    p.drawLine(QPointF(19, 28), QPointF(27, 14));
}

void DrawWarning(QPainter& p) {
    QPainterPath triangle;
    triangle.moveTo(50, 8);
    triangle.lineTo(94, 90);
    triangle.lineTo(6, 90);
    triangle.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 160, 0));
    p.drawPath(triangle);
    StrokeWith(p, Qt::black, 10);
    p.drawLine(QPointF(50, 36), QPointF(50, 62));
    // The round cap turns this point into a dot 10 units wide.
    p.drawPoint(QPointF(50, 78));
}

void DrawSliders(QPainter& p) {
    StrokeWith(p, Navy, 8);
    for (int row = 0; row < 3; ++row) {
        const qreal y = 20 + row * 30;
        p.drawLine(QPointF(10, y), QPointF(90, y));
    }
    p.setBrush(Maroon);
    p.setPen(Qt::NoPen);
    // The knobs sit on the lines at y = 20, 50 and 80 computed above; change the row spacing and
    // these centres together.
    p.drawEllipse(QPointF(30, 20), 10, 10);
    p.drawEllipse(QPointF(70, 50), 10, 10);
    p.drawEllipse(QPointF(45, 80), 10, 10);
}

void DrawWrench(QPainter& p) {
    StrokeWith(p, Navy, 14);
    p.drawLine(QPointF(24, 80), QPointF(62, 40));
    StrokeWith(p, Navy, 10);
    // Runs from 200 degrees through 450, which is straight up, leaving a 110-degree opening at the
    // upper left. The handle's end lies close to the arc's lower left, so the two strokes join.
    p.drawArc(QRectF(52, 10, 36, 36), 200 * 16, 250 * 16);
}

void DrawUsers(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(Navy);
    p.drawEllipse(QPointF(36, 30), 14, 14);
    // The half ellipse ends at its box's middle, y = 50 + 60 / 2 = 80; the second figure's, 54 +
    // 52 / 2, gives the same base line.
    p.drawChord(QRectF(12, 50, 48, 60), 0, 180 * 16);
    p.setBrush(Green);
    p.drawEllipse(QPointF(68, 36), 12, 12);
    p.drawChord(QRectF(48, 54, 42, 52), 0, 180 * 16);
}

void DrawMemory(QPainter& p) {
    StrokeWith(p, Navy, 7);
    p.drawRect(QRectF(14, 10, 72, 80));
    for (int row = 0; row < 4; ++row) {
        const qreal y = 26 + row * 16;
        p.drawLine(QPointF(26, y), QPointF(74, y));
    }
}

void DrawLetter(QPainter& p, const QColor& colour, const QString& letter) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(50, 50), 44, 44);
    QFont font;
    font.setBold(true);
    // Pixel size follows the painter's scale, about 20 pixels on a 32-pixel icon, and does not
    // depend on the screen's DPI as a point size would.
    font.setPixelSize(64);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 100, 100), Qt::AlignCenter, letter);
}

void DrawGear(QPainter& p) {
    StrokeWith(p, Qt::darkGray, 14);
    for (int k = 0; k < 8; ++k) {
        // Without save and restore, each tooth's shift and rotation would add to those of the
        // teeth before it.
        p.save();
        p.translate(50, 50);
        p.rotate(45.0 * k);
        p.drawLine(QPointF(0, 30), QPointF(0, 42));
        p.restore();
    }
    StrokeWith(p, Qt::darkGray, 12);
    // With a 12-wide pen the ring covers radii 18 to 30, meeting the teeth where they start and
    // leaving the hub transparent.
    p.drawEllipse(QPointF(50, 50), 24, 24);
}

void DrawExit(QPainter& p) {
    StrokeWith(p, Maroon, 8);
    p.drawRect(QRectF(14, 10, 46, 80));
    p.drawLine(QPointF(48, 50), QPointF(92, 50));
    p.drawLine(QPointF(92, 50), QPointF(78, 36));
    p.drawLine(QPointF(92, 50), QPointF(78, 64));
}

} // namespace

QIcon ToolbarIcon(ToolbarAction action) {
    const auto draw = [action](QPainter& p) {
        // There is no default: an action without a case here would get a fully transparent icon.
        switch (action) {
        case ToolbarAction::Keys:
            DrawKey(p, Navy);
            break;
        case ToolbarAction::Clock:
            DrawClock(p);
            break;
        case ToolbarAction::Functions:
            DrawFunctions(p);
            break;
        case ToolbarAction::ProblemsAndReminders:
            DrawWarning(p);
            break;
        case ToolbarAction::Parameters:
            DrawSliders(p);
            break;
        case ToolbarAction::Maintenance:
            DrawWrench(p);
            break;
        case ToolbarAction::Users:
            DrawUsers(p);
            break;
        case ToolbarAction::Memory:
            DrawMemory(p);
            break;
        case ToolbarAction::Overview:
            DrawLetter(p, Green, QStringLiteral("✓"));
            break;
        case ToolbarAction::Help:
            DrawLetter(p, Navy, QStringLiteral("?"));
            break;
        case ToolbarAction::About:
            DrawLetter(p, Green, QStringLiteral("i"));
            break;
        case ToolbarAction::ServiceMenu:
            DrawGear(p);
            break;
        case ToolbarAction::Exit:
            DrawExit(p);
            break;
        }
    };
    return QIcon(Drawn(IconSize, draw));
}

QPixmap LockPicture(int size) {
    return Drawn(size, [](QPainter& p) { DrawLock(p, Navy); });
}

// Shares its shape with the toolbar's Keys icon, so an edit to DrawKey changes both.
QPixmap KeyPicture(int size) {
    return Drawn(size, [](QPainter& p) { DrawKey(p, Maroon); });
}

QPixmap ControllerPicture(int size) {
    return Drawn(size, [](QPainter& p) { DrawController(p, Green); });
}

} // namespace zrt::app
