/*
 * Shows the controllers of the archive in a table that can be filtered and sorted, with a summary
 * line and a chart of events per day for the current row's site. Refresh fetches the rows into
 * fleet_; the grid sees them only through the filter shown_, so an index from the grid must be
 * mapped back before it is used on fleet_. Filter changes update the summary, and a change of
 * current row redraws the chart. Export writes the rows as the filter leaves and orders them.
 * Today's date comes from clock_ throughout, so the query, the chart and the file name follow one
 * clock.
 */
#include "events/ui/FleetWindow.h"

#include "archive/ArchiveQuery.h"
#include "archive/FleetText.h"
#include "dialogs/core/Dialogs.h"
#include "events/core/ArchiveConnection.h"
#include "events/core/DayCounts.h"
#include "events/ui/DayChart.h"
#include "events/ui/EventWindowParts.h"
#include "platform/CheckedWrite.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace zrt::events {

namespace {

using archive::FleetState;

// The state filter's entries: every row, the rows that need something, then each state.
struct StateChoice {
    const char* caption;
    std::optional<FleetState> state;
    bool attention;
};

// The position in the combo box is the index into this array. The box is filled from it, so
// entries can be moved or added here alone.
const StateChoice StateChoices[] = {
    {"(всички)", std::nullopt, false},       {"(нуждаещи се от внимание)", std::nullopt, true},
    {"проблем", FleetState::Problem, false}, {"просрочено", FleetState::Overdue, false},
    {"скоро", FleetState::Soon, false},      {"без преглед", FleetState::NoVisit, false},
    {"наред", FleetState::Ok, false},
};

QString ChooseSaveFile(QWidget* owner, const QString& preset) {
    return QFileDialog::getSaveFileName(owner, QStringLiteral("Запис на обектите"), preset,
                                        QStringLiteral("CSV (*.csv);;Всички файлове (*)"));
}

} // namespace

// The source model and sort role are set before BuildControls, because enabling sorting there
// sorts at once. With Qt::UserRole the filter compares the model's sort keys instead of the
// displayed words.
FleetWindow::FleetWindow(ArchiveConnection& connection, QWidget* parent)
    : QDialog(parent), connection_(connection), chooseFile_(ChooseSaveFile) {
    setObjectName(QStringLiteral("FleetWindow"));
    setWindowTitle(QStringLiteral("-Обекти-"));
    shown_.setSourceModel(&fleet_);
    shown_.setSortRole(Qt::UserRole);
    BuildControls();
}

void FleetWindow::BuildControls() {
    auto* filterRow = new QHBoxLayout;
    auto* siteLabel = new QLabel(QStringLiteral("&Обект:"), this);
    SiteFilterEdit = new QLineEdit(this);
    SiteFilterEdit->setObjectName(QStringLiteral("SiteFilterEdit"));
    SiteFilterEdit->setAccessibleName(QStringLiteral("Обект"));
    SiteFilterEdit->setPlaceholderText(QStringLiteral("част от името"));
    SiteFilterEdit->setFixedWidth(200);
    siteLabel->setBuddy(SiteFilterEdit);
    auto* stateLabel = new QLabel(QStringLiteral("&Състояние:"), this);
    StateFilterBox = new QComboBox(this);
    StateFilterBox->setObjectName(QStringLiteral("StateFilterBox"));
    StateFilterBox->setAccessibleName(QStringLiteral("Състояние"));
    for (const StateChoice& choice : StateChoices)
        StateFilterBox->addItem(QString::fromUtf8(choice.caption));
    stateLabel->setBuddy(StateFilterBox);
    RefreshButton = TextButton(this, "RefreshButton", QStringLiteral("Обнови"));
    ExportButton = TextButton(this, "ExportButton", QStringLiteral("Запис в CSV"));
    ExportButton->setToolTip(QStringLiteral("Показаните редове, както са подредени"));
    for (QWidget* widget : std::initializer_list<QWidget*>{siteLabel, SiteFilterEdit, stateLabel,
                                                           StateFilterBox, RefreshButton})
        filterRow->addWidget(widget);
    filterRow->addStretch();
    filterRow->addWidget(ExportButton);

    FleetGrid =
        ReadOnlyGrid(this, QStringLiteral("FleetGrid"), QStringLiteral("Контролери"), &shown_);
    FleetGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FleetGrid->verticalHeader()->hide();
    // The last column takes whatever width is left, so its own width from the table does not hold.
    FleetGrid->horizontalHeader()->setStretchLastSection(true);
    for (int column = 0; column < FleetColumns; ++column)
        FleetGrid->horizontalHeader()->resizeSection(column, FleetTableModel::ColumnWidth(column));
    // Set before sorting is enabled, since setSortingEnabled sorts at once by the current
    // indicator. Ascending by state gives the order in which the query returned the rows.
    FleetGrid->horizontalHeader()->setSortIndicator(FleetColumnState, Qt::AscendingOrder);
    FleetGrid->setSortingEnabled(true);

    SummaryLabel = new QLabel(this);
    SummaryLabel->setObjectName(QStringLiteral("SummaryLabel"));
    SummaryLabel->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);

    ChartLabel = new QLabel(this);
    ChartLabel->setObjectName(QStringLiteral("ChartLabel"));
    ChartLabel->setWordWrap(true);
    Chart = new DayChart(this);
    ChartLabel->setBuddy(Chart);

    CloseButton = TextButton(this, "CloseButton", QStringLiteral("Затвори"));
    CloseButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(filterRow);
    // The grid and the chart share spare height three to one.
    layout->addWidget(FleetGrid, 3);
    layout->addWidget(SummaryLabel);
    layout->addWidget(ChartLabel);
    layout->addWidget(Chart, 1);
    layout->addWidget(CloseButton);
    resize(1250, 690);

    // Signals are connected only after all controls exist. Filling StateFilterBox already moves
    // its index from -1 to 0, and an earlier connection would call ShowSummary before SummaryLabel
    // is created.
    connect(SiteFilterEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        shown_.SetSiteText(text);
        ShowSummary();
    });
    connect(StateFilterBox, &QComboBox::currentIndexChanged, this, &FleetWindow::ApplyStateFilter);
    connect(RefreshButton, &QToolButton::clicked, this, &FleetWindow::Refresh);
    connect(ExportButton, &QToolButton::clicked, this, &FleetWindow::ExportCsv);
    // The selection model belongs to the model that ReadOnlyGrid set; giving the grid another
    // model later would replace it, and this connection would no longer follow the current row.
    connect(FleetGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &FleetWindow::ShowSiteChart);
    connect(CloseButton, &QToolButton::clicked, this, &QDialog::reject);
    // No row is current yet, so this only puts up the request to choose a site and does not touch
    // the archive.
    ShowSiteChart();
}

// Loads the rows before the window appears. open() returns at once, so the caller goes on while
// the window is still showing.
void FleetWindow::Execute() {
    Refresh();
    open();
}

// A failed connection or query leaves rows empty and its reason in error. The table is then
// emptied as well, so old rows never stand beside an error message.
void FleetWindow::Refresh() {
    QString error;
    std::optional<std::vector<archive::FleetRow>> rows;
    if (connection_.Ensure(&error))
        rows = archive::FleetQuery(connection_.Archive()).Rows(clock_(), &error);
    fleet_.Replace(rows ? std::move(*rows) : std::vector<archive::FleetRow>{});
    // Still a valid test after the move: moving the vector out leaves the optional engaged.
    if (!rows)
        SummaryLabel->setText(error);
    else
        ShowSummary();
    // The reset in Replace dropped the current row, so the first one shown becomes current.
    if (shown_.rowCount() > 0)
        FleetGrid->setCurrentIndex(shown_.index(0, 0));
    // Needed when no row is left: none becomes current then, no signal comes, and the chart would
    // keep the previous site's days.
    ShowSiteChart();
}

void FleetWindow::ApplyStateFilter() {
    // A box without a selection reports -1, which is taken as the first entry, every row.
    const StateChoice& choice = StateChoices[std::max(0, StateFilterBox->currentIndex())];
    shown_.SetState(choice.state, choice.attention);
    ShowSummary();
}

// The counts per state cover the whole fleet, whatever the filter. With 12 controllers of which 3
// pass it, the line gives 12, then 3 shown, and the states add up to 12.
void FleetWindow::ShowSummary() {
    // Indexed by the state's enum value, so the values must stay within 0 to 4; a new state needs
    // a larger array and a place in the list below.
    int counts[5] = {};
    for (const archive::FleetRow& row : fleet_.Rows())
        ++counts[static_cast<int>(row.state)];
    QStringList parts;
    for (const FleetState state : {FleetState::Problem, FleetState::Overdue, FleetState::Soon,
                                   FleetState::NoVisit, FleetState::Ok})
        parts << archive::FleetStateWord(state) + QStringLiteral(" ") +
                     QString::number(counts[static_cast<int>(state)]);
    SummaryLabel->setText(QStringLiteral("Контролери: %1 (показани %2); %3")
                              .arg(fleet_.rowCount())
                              .arg(shown_.rowCount())
                              .arg(parts.join(QStringLiteral(", "))));
}

// The filter names the site alone, so two controllers at one site give the same chart. A failed
// query puts its error in the summary line and leaves the chart without days.
void FleetWindow::ShowSiteChart() {
    const QModelIndex current = FleetGrid->currentIndex();
    std::vector<archive::DayCount> days;
    QString site;
    if (current.isValid()) {
        site = fleet_.Rows()[static_cast<std::size_t>(shown_.mapToSource(current).row())].site;
        archive::ArchiveFilter filter;
        filter.site = site;
        filter.to = clock_().date();
        // Both ends count, hence the 1: if ChartDays were 30 and today 30 June, the range would
        // start on 1 June.
        filter.from = filter.to.addDays(1 - ChartDays);
        QString error;
        const auto counts = connection_.Archive().EventsPerDay(filter, &error);
        if (counts)
            days = EveryDay(*counts, filter.from, filter.to);
        else
            SummaryLabel->setText(error);
    }
    // DaysSummary reads days here, so the label must be set before the list is moved into the
    // chart.
    ChartLabel->setText(site.isEmpty()
                            ? QStringLiteral("Събития по дни: изберете обект")
                            : QStringLiteral("Събития по дни, обект „%1“, последните %2 дни: %3")
                                  .arg(site)
                                  .arg(ChartDays)
                                  .arg(DaysSummary(days)));
    Chart->SetDays(std::move(days));
}

// Walks the filter's rows from top to bottom and copies each one from the model, so the result
// keeps the sorting and filtering on screen.
std::vector<archive::FleetRow> FleetWindow::ShownRows() const {
    std::vector<archive::FleetRow> rows;
    for (int n = 0; n < shown_.rowCount(); ++n)
        rows.push_back(
            fleet_.Rows()[static_cast<std::size_t>(shown_.mapToSource(shown_.index(n, 0)).row())]);
    return rows;
}

void FleetWindow::ExportCsv() {
    // On 8 December 2028 the preset is obekti-2028-12-08.csv in the home folder.
    const QString preset = QDir::home().filePath(
        QStringLiteral("obekti-%1.csv").arg(clock_().date().toString(Qt::ISODate)));
    const QString path = chooseFile_(this, preset);
    // An empty path means the user cancelled, so nothing is written or reported.
    if (path.isEmpty())
        return;
    // A returned failure means the write did not succeed; its text is shown, and the notice with
    // the row count is left out.
    if (const auto failure = platform::ReplaceFile(path, archive::FleetCsv(ShownRows()))) {
        dialogs::dialogs().Problem(failure->Text(), this);
        return;
    }
    dialogs::dialogs().Notice(
        QStringLiteral("Записани са %1 реда в %2").arg(shown_.rowCount()).arg(path), this);
}

} // namespace zrt::events
