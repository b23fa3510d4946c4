/*
 * Keeps a list of days and paints it as one bar per day, scaled to the busiest day. SetDays()
 * takes in the data, renews the words for screen readers and tooltips and asks for a repaint;
 * paintEvent() works out the geometry anew from the list and the current size. The list must be in
 * date order, because its first and last entries are shown as the ends of the span.
 */
#include "events/ui/DayChart.h"

#include "events/core/DayCounts.h"

#include <QPainter>
#include <algorithm>

namespace zrt::events {

namespace {

constexpr int Margin = 4;
constexpr int AxisTextLines = 1;

} // namespace

DayChart::DayChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DayChart"));
    setAccessibleName(QStringLiteral("Събития по дни"));
    setAccessibleDescription(DaysDescription({}));
    // Without a focus policy the Tab key would pass the chart by, and a keyboard user could not
    // reach its description.
    setFocusPolicy(Qt::TabFocus);
    setMinimumHeight(90);
}

QSize DayChart::sizeHint() const {
    return {600, 140};
}

void DayChart::SetDays(std::vector<archive::DayCount> days) {
    days_ = std::move(days);
    setAccessibleDescription(DaysDescription(days_));
    setToolTip(days_.empty()
                   ? DaysDescription(days_)
                   : QStringLiteral("%1 – %2").arg(days_.front().day.toString(Qt::ISODate),
                                                   days_.back().day.toString(Qt::ISODate)));
    update();
}

void DayChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const int textHeight = fontMetrics().height() * AxisTextLines;
    const QRect plot = rect().adjusted(Margin, Margin + textHeight, -Margin, -Margin - textHeight);
    painter.setPen(palette().color(QPalette::Text));
    if (days_.empty()) {
        painter.drawText(rect(), Qt::AlignCenter, DaysDescription(days_));
        return;
    }
    // Starting from 1 keeps the division below valid when every day has zero events.
    int highest = 1;
    for (const archive::DayCount& day : days_)
        highest = std::max(highest, day.events);
    const double step = static_cast<double>(plot.width()) / static_cast<double>(days_.size());
    // A bar takes four fifths of its step but at least one pixel. With 1000 days on 600 pixels the
    // step is 0.6, so neighbouring bars overlap instead of vanishing.
    const double barWidth = std::max(1.0, step * 0.8);
    const QColor bar = palette().color(QPalette::Highlight);
    for (std::size_t n = 0; n < days_.size(); ++n) {
        // Multiplied as doubles and rounded down: 2 events of at most 8 on a plot 100 pixels high
        // give a bar of 25.
        const int height =
            static_cast<int>(static_cast<double>(plot.height()) * days_[n].events / highest);
        painter.fillRect(QRectF(plot.left() + step * static_cast<double>(n), plot.bottom() - height,
                                barWidth, height),
                         bar);
    }
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawText(QRect(plot.left(), 0, plot.width(), Margin + textHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("най-много %1").arg(highest));
    const QRect axis(plot.left(), plot.bottom() + 1, plot.width(), textHeight + Margin);
    painter.drawText(axis, Qt::AlignLeft | Qt::AlignVCenter,
                     days_.front().day.toString(Qt::ISODate));
    painter.drawText(axis, Qt::AlignRight | Qt::AlignVCenter,
                     days_.back().day.toString(Qt::ISODate));
}

} // namespace zrt::events
