// The number of events per day as a bar chart, so that a technician sees at a glance when a door
// was busy or silent. A screen reader gets the chart in words: its accessible description holds
// the span, the busiest day and every day's count.
#pragma once

#include "archive/ArchiveTypes.h"

#include <QWidget>
#include <vector>

namespace zrt::events {

class DayChart final : public QWidget {
    Q_OBJECT
public:
    explicit DayChart(QWidget* parent = nullptr);

    // Every day of the span, the days without events included (EveryDay).
    void SetDays(std::vector<archive::DayCount> days);
    const std::vector<archive::DayCount>& Days() const { return days_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<archive::DayCount> days_;
};

} // namespace zrt::events
