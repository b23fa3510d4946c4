// The window "Обекти": every controller of the archive with what it needs, the most urgent
// first, each state a word on its colour; sorting by any column, filters by site and state, the
// chosen site's events per day of the last 30 days as a chart, and the table as a CSV file.
// Opened from the archive window over the same archive connection; it only reads the archive.
#pragma once

#include "events/ui/FleetTableModel.h"

#include <QDateTime>
#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

namespace zrt::events {

class ArchiveConnection;
class DayChart;

class FleetWindow final : public QDialog {
    Q_OBJECT
public:
    // The chart's span: today and the days before it.
    static constexpr int ChartDays = 30;

    explicit FleetWindow(ArchiveConnection& connection, QWidget* parent = nullptr);

    // Shows the window over its owner without blocking, with the fleet read afresh.
    void Execute();

    // Asks for the CSV file's path (empty: cancelled); the standard save dialog unless replaced.
    using FileChooser = std::function<QString(QWidget* parent, const QString& preset)>;
    void SetFileChooser(FileChooser choose) { chooseFile_ = std::move(choose); }
    // The time the fleet is worked out against; the computer's clock unless replaced.
    void SetClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    QLineEdit* SiteFilterEdit = nullptr;
    QComboBox* StateFilterBox = nullptr;
    QToolButton* RefreshButton = nullptr;
    QToolButton* ExportButton = nullptr;
    QTableView* FleetGrid = nullptr;
    QLabel* SummaryLabel = nullptr;
    QLabel* ChartLabel = nullptr; // the chart's summary in words, buddy of the chart
    DayChart* Chart = nullptr;
    QToolButton* CloseButton = nullptr;

    FleetTableModel& Fleet() { return fleet_; }
    FleetFilter& Shown() { return shown_; }

    void Refresh();

private:
    void BuildControls();
    void ApplyStateFilter();
    void ShowSummary();
    void ShowSiteChart();
    void ExportCsv();
    // The rows as the grid shows them, filtered and sorted.
    std::vector<archive::FleetRow> ShownRows() const;

    ArchiveConnection& connection_;
    FleetTableModel fleet_;
    FleetFilter shown_;
    FileChooser chooseFile_;
    std::function<QDateTime()> clock_ = [] { return QDateTime::currentDateTime(); };
};

} // namespace zrt::events
