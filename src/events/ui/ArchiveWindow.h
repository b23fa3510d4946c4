// The archive window: searches the event archive by site, key number or holder, date range and
// event group, shows a key holder's history, and draws the events per day as a bar chart. Opened
// from the event memory window over the same archive connection; it only reads the archive.
#pragma once

#include "events/core/ArchiveResultsModel.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

namespace zrt::events {

class ArchiveConnection;
class DayChart;
class FleetWindow;

class ArchiveWindow final : public QDialog {
    Q_OBJECT
public:
    // At most this many events fill the table; the chart and the count cover the whole search.
    static constexpr int MostRows = 10000;

    explicit ArchiveWindow(ArchiveConnection& connection, QWidget* parent = nullptr);

    // Shows the window over its owner without blocking, with the archive's sites offered.
    void Execute();

    QLineEdit* UrlEdit = nullptr;
    QToolButton* OpenButton = nullptr;
    QComboBox* SiteBox = nullptr;
    QLineEdit* KeyEdit = nullptr;
    QLineEdit* HolderEdit = nullptr;
    QLineEdit* FromEdit = nullptr;
    QLineEdit* ToEdit = nullptr;
    QComboBox* GroupBox = nullptr;
    QToolButton* SearchButton = nullptr;
    QTableView* ResultsGrid = nullptr;
    QLabel* ResultLabel = nullptr;
    QToolButton* HistoryButton = nullptr;
    QLabel* ChartLabel = nullptr; // the chart's summary in words, buddy of the chart
    DayChart* Chart = nullptr;
    QToolButton* CloseButton = nullptr;
    QToolButton* FleetButton = nullptr; // opens "Обекти"

    ArchiveResultsModel& Results() { return results_; }

private:
    void BuildControls();
    void OpenArchive();
    void FillSites();
    void Search();
    void ShowHolderHistory();
    void ShowChart(std::vector<archive::DayCount> days);
    void OpenFleetWindow();

    ArchiveConnection& connection_;
    ArchiveResultsModel results_;
    FleetWindow* fleetWindow_ = nullptr;
};

} // namespace zrt::events
