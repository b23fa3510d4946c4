/*
 * Builds the archive search window, turns its fields into one filter and shows the answer as a
 * table, a count line and a chart of events per day. The search button, Return in a filter field
 * and the holder's history all end in Search(), which checks the input before it asks the archive
 * and replaces the old result only when both of its queries have succeeded. OpenArchive() switches
 * the connection and empties the results, since they came from the archive that was open before.
 * The connection is held by reference, so it must outlive the window.
 */
#include "events/ui/ArchiveWindow.h"

#include "archive/ArchiveDates.h"
#include "dialogs/core/Dialogs.h"
#include "events/core/ArchiveConnection.h"
#include "events/core/DayCounts.h"
#include "events/core/EventTexts.h"
#include "events/ui/DayChart.h"
#include "events/ui/EventWindowParts.h"
#include "events/ui/FleetWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

namespace zrt::events {

namespace {

// The event groups as the decoding names them, by the high digit of their codes.
constexpr std::uint8_t GroupCodes[] = {0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0xF0};
// The bound is inclusive: Search() accepts 65535 and refuses 65536, and its message quotes this
// same constant.
constexpr int LargestKeyNumber = 65535;

// Makes a caption and its field as a pair and appends both to the row. A width of 0 leaves the
// field's size to the layout; a positive one fixes it.
template <typename Field>
Field* Labelled(QWidget* parent, QHBoxLayout* row, const char* name, const QString& caption,
                int width) {
    auto* label = new QLabel(caption, parent);
    auto* field = new Field(parent);
    field->setObjectName(QString::fromLatin1(name));
    // The colon and the mnemonic mark are for the eye only: "&Ключ:" is announced as "Ключ".
    field->setAccessibleName(QString(caption).remove(u':').remove(u'&'));
    if (width > 0)
        field->setFixedWidth(width);
    // The mnemonic in the caption works only through the buddy: without it Alt and the letter
    // would not move the focus to the field.
    label->setBuddy(field);
    row->addWidget(label);
    row->addWidget(field);
    return field;
}

} // namespace

// The connection is only stored here. The archive is first touched when Execute() fills the sites.
ArchiveWindow::ArchiveWindow(ArchiveConnection& connection, QWidget* parent)
    : QDialog(parent), connection_(connection) {
    setObjectName(QStringLiteral("ArchiveWindow"));
    setWindowTitle(QStringLiteral("-Архив на събитията-"));
    BuildControls();
}

// The grid comes before the window's size, because the size is computed from the column widths.
// The search signals are connected last, when every control they read exists.
void ArchiveWindow::BuildControls() {
    auto* archiveRow = new QHBoxLayout;
    UrlEdit = Labelled<QLineEdit>(this, archiveRow, "UrlEdit", QStringLiteral("&Архив:"), 0);
    UrlEdit->setToolTip(QStringLiteral("sqlite:ПЪТ или postgresql://потребител@сървър/база; "
                                       "паролата е по-добре в ~/.pgpass"));
    OpenButton = TextButton(this, "OpenButton", QStringLiteral("Отвори"));
    archiveRow->addWidget(OpenButton);
    FleetButton = TextButton(this, "FleetButton", QStringLiteral("Обекти"));
    FleetButton->setToolTip(QStringLiteral("Всички контролери в архива, най-спешните първи"));
    archiveRow->addWidget(FleetButton);
    connect(FleetButton, &QToolButton::clicked, this, &ArchiveWindow::OpenFleetWindow);

    auto* filterRow = new QHBoxLayout;
    SiteBox = Labelled<QComboBox>(this, filterRow, "SiteBox", QStringLiteral("&Обект:"), 160);
    // Editable, so a site outside the list can be typed. ShowHolderHistory() relies on it too:
    // setCurrentText() on a fixed list would only pick an entry that is already there.
    SiteBox->setEditable(true);
    KeyEdit = Labelled<QLineEdit>(this, filterRow, "KeyEdit", QStringLiteral("&Ключ:"), 70);
    HolderEdit = Labelled<QLineEdit>(this, filterRow, "HolderEdit", QStringLiteral("&Име:"), 170);
    HolderEdit->setToolTip(QStringLiteral("Част от името е достатъчна: „Иван“ намира „Иван "
                                          "Петров“; малки и главни букви не са от значение"));
    FromEdit = Labelled<QLineEdit>(this, filterRow, "FromEdit", QStringLiteral("&От:"), 95);
    ToEdit = Labelled<QLineEdit>(this, filterRow, "ToEdit", QStringLiteral("&До:"), 95);
    for (QLineEdit* date : {FromEdit, ToEdit}) {
        date->setPlaceholderText(QStringLiteral("ГГГГ-ММ-ДД"));
        date->setToolTip(QStringLiteral("ГГГГ-ММ-ДД, или ГГГГ-ММ за цял месец"));
    }
    GroupBox = Labelled<QComboBox>(this, filterRow, "GroupBox", QStringLiteral("&Група:"), 0);
    // The entry without a group must stay first: ShowHolderHistory() returns to it by index 0.
    // Search() reads the item's data, not its caption, so "(всички)" never reaches the filter.
    GroupBox->addItem(QStringLiteral("(всички)"), QString());
    for (const std::uint8_t code : GroupCodes)
        GroupBox->addItem(EventGroupText(code), EventGroupText(code));
    SearchButton = TextButton(this, "SearchButton", QStringLiteral("Търси"));
    filterRow->addWidget(SearchButton);
    filterRow->addStretch();

    ResultsGrid = ReadOnlyGrid(this, QStringLiteral("ResultsGrid"),
                               QStringLiteral("Намерени събития"), &results_);
    ResultsGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ResultsGrid->verticalHeader()->hide();
    ResultsGrid->horizontalHeader()->setStretchLastSection(true);
    QHeaderView* header = ResultsGrid->horizontalHeader();
    for (int column = 0; column < ArchiveColumns; ++column)
        header->resizeSection(column, ArchiveResultsModel::ColumnWidth(column));
    // The texts fit their columns and the columns the window, so "Име" needs no scrolling. On a
    // 1366-pixel screen the longest event texts give way (their tooltip shows them whole).
    header->resizeSection(ArchiveColumnTime, FittingWidth(ResultsGrid, TimeColumnTexts()));
    header->resizeSection(
        ArchiveColumnController,
        FittingWidth(ResultsGrid, {ArchiveResultsModel::ColumnCaption(ArchiveColumnController),
                                   QStringLiteral("W999-9999, 2099-12-28, ОТК 255")}));
    header->resizeSection(ArchiveColumnGroup, FittingWidth(ResultsGrid, GroupColumnTexts()));
    // The event column is left out of the sum because its width is worked out from what the others
    // leave. If they take 700 pixels, the event column may have 1340 - 40 - 700 = 600.
    int columnsWidth = 0;
    for (int column = 0; column < ArchiveColumns; ++column)
        columnsWidth += column == ArchiveColumnEvent ? 0 : header->sectionSize(column);
    constexpr int WidestWindow = 1340;
    constexpr int GridChrome = 40;
    const int eventRoom = WidestWindow - GridChrome - columnsWidth;
    // The upper bound is never below the model's own width for the column. If the other columns
    // took 1250 pixels, only 50 would remain, and std::clamp is undefined when its upper bound is
    // under its lower one.
    header->resizeSection(
        ArchiveColumnEvent,
        std::clamp(FittingWidth(ResultsGrid, EventColumnTexts(UndecodedText::Left)),
                   ArchiveResultsModel::ColumnWidth(ArchiveColumnEvent),
                   std::max(eventRoom, ArchiveResultsModel::ColumnWidth(ArchiveColumnEvent))));
    // From here the sum covers the whole table. Columns of 1000 pixels ask for a window of 1040,
    // which is raised to 1120; columns of 1320 ask for 1360, which is cut to 1340.
    columnsWidth += header->sectionSize(ArchiveColumnEvent);

    ResultLabel = new QLabel(this);
    ResultLabel->setObjectName(QStringLiteral("ResultLabel"));
    ResultLabel->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    HistoryButton = TextButton(this, "HistoryButton", QStringLiteral("История на притежателя"));
    HistoryButton->setToolTip(QStringLiteral("Всички събития на притежателя на избрания ред"));
    auto* resultRow = new QHBoxLayout;
    resultRow->addWidget(ResultLabel, 1);
    resultRow->addWidget(HistoryButton);

    ChartLabel = new QLabel(this);
    ChartLabel->setObjectName(QStringLiteral("ChartLabel"));
    Chart = new DayChart(this);
    ChartLabel->setBuddy(Chart);
    // Gives the label and the chart their empty state before the first search. Both must exist by
    // now.
    ShowChart({});

    CloseButton = TextButton(this, "CloseButton", QStringLiteral("Затвори"));
    CloseButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(archiveRow);
    layout->addLayout(filterRow);
    // Spare height is shared three to one between the table and the chart.
    layout->addWidget(ResultsGrid, 3);
    layout->addLayout(resultRow);
    layout->addWidget(ChartLabel);
    layout->addWidget(Chart, 1);
    layout->addWidget(CloseButton);
    // Room for every column and the grid's frame and scroll bar, on a 1366-pixel screen.
    resize(std::clamp(columnsWidth + GridChrome, 1120, WidestWindow), 680);

    connect(OpenButton, &QToolButton::clicked, this, &ArchiveWindow::OpenArchive);
    connect(UrlEdit, &QLineEdit::returnPressed, this, &ArchiveWindow::OpenArchive);
    connect(SearchButton, &QToolButton::clicked, this, &ArchiveWindow::Search);
    for (QLineEdit* field : {KeyEdit, HolderEdit, FromEdit, ToEdit})
        connect(field, &QLineEdit::returnPressed, this, &ArchiveWindow::Search);
    connect(HistoryButton, &QToolButton::clicked, this, &ArchiveWindow::ShowHolderHistory);
    // The press that begins a double click has already made its row current, and the current row
    // is what ShowHolderHistory() reads.
    connect(ResultsGrid, &QTableView::doubleClicked, this, &ArchiveWindow::ShowHolderHistory);
    // Rejecting hides the dialog without destroying it, so the fields and the last result are
    // still there at the next Execute().
    connect(CloseButton, &QToolButton::clicked, this, &QDialog::reject);
}

// The URL and the sites are taken afresh at each opening, because the connection is shared with
// the window that opens this one. open() returns at once, unlike exec().
void ArchiveWindow::Execute() {
    UrlEdit->setText(connection_.Url());
    FillSites();
    open();
}

// A URL that cannot be opened leaves the typed text, the table and the chart as they were, so the
// user can correct it.
void ArchiveWindow::OpenArchive() {
    QString error;
    if (!connection_.OpenUrl(UrlEdit->text(), &error)) {
        dialogs::dialogs().Problem(error, this);
        return;
    }
    // The field keeps the URL without a password it may have held.
    UrlEdit->setText(connection_.Url());
    // The old rows go before the sites are read, because FillSites() may write its error into the
    // label that is cleared here.
    results_.Replace({});
    ShowChart({});
    ResultLabel->clear();
    FillSites();
}

// Offers the archive's sites. Problems go to ResultLabel instead of a dialog, so Execute() can
// open the window with no message box in front of it.
void ArchiveWindow::FillSites() {
    QString error;
    // clear() also empties the edit line, so the typed site is kept aside and put back once the
    // list is filled.
    const QString typed = SiteBox->currentText();
    SiteBox->clear();
    SiteBox->addItem(QString());
    if (!connection_.Ensure(&error)) {
        ResultLabel->setText(error);
        return;
    }
    // No value means that the query failed. An empty list is a valid answer and leaves just the
    // blank entry.
    const auto sites = connection_.Archive().Sites(&error);
    if (!sites) {
        ResultLabel->setText(error);
        return;
    }
    for (const archive::SiteSummary& site : *sites)
        SiteBox->addItem(site.name);
    SiteBox->setCurrentText(typed);
}

// Every early return happens before the first change to the window: bad input or a failed query
// leaves the previous table, label and chart in place.
void ArchiveWindow::Search() {
    archive::ArchiveFilter filter;
    filter.site = SiteBox->currentText().trimmed();
    filter.holder = HolderEdit->text();
    filter.group = GroupBox->currentData().toString();
    const QString keyText = KeyEdit->text().trimmed();
    if (!keyText.isEmpty()) {
        bool ok = false;
        // toInt() clears ok for "12a" and for a number too large for an int; the range check then
        // catches "-1" and "70000". A blank field skips the whole block, so the filter keeps its
        // default for the key.
        const int key = keyText.toInt(&ok);
        if (!ok || key < 0 || key > LargestKeyNumber) {
            dialogs::dialogs().Problem(
                QStringLiteral("Номерът на ключа трябва да е цяло число от 0 до %1, а е „%2“.")
                    .arg(LargestKeyNumber)
                    .arg(keyText),
                this);
            return;
        }
        filter.keyNumber = key;
    }
    // Each tuple holds a pointer into the filter, so writing through it sets the filter itself
    // although the tuples are copies. The bound goes along because a bare month such as 2024-02
    // opens the range in one field and closes it in the other.
    for (const auto& [field, bound, date] :
         {std::tuple{FromEdit, archive::DateBound::From, &filter.from},
          std::tuple{ToEdit, archive::DateBound::To, &filter.to}}) {
        if (field->text().trimmed().isEmpty())
            continue;
        const std::optional<QDate> day = archive::ParseQueryDate(field->text(), bound);
        if (!day) {
            dialogs::dialogs().Problem(archive::BadDateMessage(field->text()), this);
            return;
        }
        *date = *day;
    }

    QString error;
    if (!connection_.Ensure(&error)) {
        dialogs::dialogs().Problem(error, this);
        return;
    }
    archive::EventArchive& archive = connection_.Archive();
    // One row more than the table takes: getting 10001 rows proves that the result is cut, without
    // a separate counting query.
    const auto rows = archive.Events(filter, MostRows + 1, &error);
    // The daily counts have no row limit, so the chart covers events that the table leaves out.
    // They are not asked for after a failed first query, which keeps its error text for the
    // message.
    const auto days = rows ? archive.EventsPerDay(filter, &error) : std::nullopt;
    if (!rows || !days) {
        dialogs::dialogs().Problem(error, this);
        return;
    }
    std::vector<archive::ArchiveRow> shown = *rows;
    const bool cut = shown.size() > static_cast<std::size_t>(MostRows);
    if (cut)
        shown.resize(MostRows);
    // Taken before the move, after which the vector's size can no longer be relied on.
    const int count = static_cast<int>(shown.size());
    results_.Replace(std::move(shown));
    ResultLabel->setText(cut ? QStringLiteral("Показани са първите %1 събития; стеснете "
                                              "търсенето, за да видите останалите.")
                                   .arg(MostRows)
                             : QStringLiteral("Намерени събития: %1").arg(count));
    ShowChart(EveryDay(*days, filter.from, filter.to));
}

// The summary reads the list before it is moved into the chart; the other order would describe a
// moved-from list.
void ArchiveWindow::ShowChart(std::vector<archive::DayCount> days) {
    ChartLabel->setText(QStringLiteral("Събития по дни: ") + DaysSummary(days));
    Chart->SetDays(std::move(days));
}

// Rewrites the filter fields from the selected row and runs an ordinary search, so the user sees
// what was searched for and can narrow it further.
void ArchiveWindow::ShowHolderHistory() {
    const QModelIndex current = ResultsGrid->currentIndex();
    if (!current.isValid()) {
        dialogs::dialogs().Problem(QStringLiteral("Изберете ред с притежателя, чиято история "
                                                  "търсите."),
                                   this);
        return;
    }
    // The grid shows results_ directly, with no sorting model between them, so a row number in the
    // view is also an index into Rows().
    const archive::ArchiveRow row = results_.Rows().at(static_cast<std::size_t>(current.row()));
    // A key without a holder's name has the key number and its site for a history.
    if (row.event.holder.isEmpty()) {
        KeyEdit->setText(QString::number(row.event.keyNumber));
        HolderEdit->clear();
        SiteBox->setCurrentText(row.site);
    } else {
        // With a name, the key and the site are cleared: the history follows the holder across
        // keys and sites.
        HolderEdit->setText(row.event.holder);
        KeyEdit->clear();
        SiteBox->setCurrentText(QString());
    }
    // Dates or a group left from an earlier search would silently shorten the history.
    FromEdit->clear();
    ToEdit->clear();
    GroupBox->setCurrentIndex(0);
    Search();
}

// Created at the first request and then reused, with this window as its parent.
void ArchiveWindow::OpenFleetWindow() {
    if (fleetWindow_ == nullptr)
        fleetWindow_ = new FleetWindow(connection_, this);
    fleetWindow_->Execute();
}

} // namespace zrt::events
