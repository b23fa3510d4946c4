/*
 * Runs reads of a controller's event memory from one dialog and hands the rows to the grid, a log
 * file and the archive. The buttons start chain_, which fills table_; the grid looks at shown_,
 * which lags behind until Refresh() publishes the waiting rows. RowsCame() decides when that
 * happens, and ChainEnded() does it a last time. The flags running_, stopped_ and failed_ describe
 * the latest read, and ShowProgress() turns them into the progress line. Once a journal is set,
 * keeper_ watches the chain, and new events kept there are released after they have been stored
 * elsewhere.
 */
#include "events/ui/EventMemoryWindow.h"

#include "dialogs/core/DialogPlacement.h"
#include "dialogs/core/Dialogs.h"
#include "events/core/ArchiveSaving.h"
#include "events/core/EventLogFile.h"
#include "events/core/ReadProgress.h"
#include "events/ui/ArchiveWindow.h"
#include "events/ui/EventWindowParts.h"
#include "settings/DataFolder.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zrt::events {

namespace {

constexpr int NarrowestWidth = 200;
constexpr int WidthWhenTooNarrow = 600;
// The "Име" column leaves this much of the grid free.
constexpr int NameColumnSlack = 16;
constexpr int SaveButtonInset = 3;
// A running read shows its new rows this often; the table is repainted no more often.
constexpr int RefreshIntervalMs = 250;
// Longer than a refresh: during a read that brings rows, the refreshes say how far it has come.
constexpr int ProgressIntervalMs = 400;
// How long a held-back row waits once no more rows follow. At forty rows a second one comes every
// 25 ms and restarts the wait, so it does not run out in a steady stream.
constexpr int LateRowsMs = 300;

const QString FileFilter = QStringLiteral("Text Files (*.csv);;All (*.*)");

// Keeps a field over the blanks of a button's caption wherever the layout puts the button. The
// field is the button's sibling, not its child: a screen reader sees no child of a button. It
// hears the button's name with the field's value in place of the blanks.
class FieldOverButton final : public QObject {
public:
    // Owned by the field, so it goes when the field does, and Qt then drops the event filter. The
    // text before and the blanks must be consecutive pieces of the button's caption, because their
    // measured widths place the field.
    FieldOverButton(QLineEdit* field, QAbstractButton* button, const QString& captionBefore,
                    const QString& blanks)
        : QObject(field), field_(field), button_(button), captionBefore_(captionBefore),
          blanks_(blanks) {
        button->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, &FieldOverButton::Name);
        Place();
        Name();
    }

    // The layout moves the button without telling the field, so its geometry events are watched.
    // Returning false lets the button handle them as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == button_ &&
            (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
             event->type() == QEvent::Show))
            Place();
        return false;
    }

private:
    // With a button 240 pixels wide, a caption of 200, 130 of them before the blanks, and blanks
    // of 40, the field starts at 20 + 130 + 2 = 152 and is 36 wide. The small insets keep it
    // inside the button's frame.
    void Place() {
        const QFontMetrics metrics = button_->fontMetrics();
        const int captionWidth = metrics.horizontalAdvance(button_->text());
        // The caption is centred in the button; the field covers its blanks.
        const int captionLeft = std::max(0, (button_->width() - captionWidth) / 2);
        const int left = captionLeft + metrics.horizontalAdvance(captionBefore_) + 2;
        const int width = metrics.horizontalAdvance(blanks_) - 4;
        // The button's geometry is in its parent's coordinates, and so is the field's, because the
        // two are siblings.
        const QRect at(button_->geometry().topLeft() + QPoint(left, 2),
                       QSize(width, button_->height() - 4));
        field_->setGeometry(at);
        // Overlapping siblings are painted in stacking order; under the button the field would be
        // hidden and get no clicks.
        field_->raise();
    }

    // The blanks after the prefix are trimmed away and the field's text takes their place: with
    // "10" typed, the name is "Четене на последните: 10 Събитя".
    void Name() {
        const QString captionAfter = button_->text().mid(captionBefore_.size()).trimmed();
        button_->setAccessibleName(captionBefore_ + field_->text().trimmed() + u' ' + captionAfter);
    }

    QLineEdit* field_;
    QAbstractButton* button_;
    QString captionBefore_;
    QString blanks_;
};

QString ReadLastCaption(const QString& count) {
    return QStringLiteral("Четене на последните ") + count + QStringLiteral(" Събития");
}

} // namespace

// The file choosers start as the usual file dialogs and can be replaced through SetFileChoosers().
// Both timers are only configured here; reads and arriving rows start them.
TForm25::TForm25(link::CommLink& link, config::LinkGuard linkEstablished, QWidget* parent)
    : QDialog(parent), chain_(link, table_, std::move(linkEstablished)), archived_(chain_, table_) {
    setObjectName(QStringLiteral("Form25"));
    setWindowTitle(QStringLiteral("-Памет за събития-"));
    setModal(true);
    chooseSaveFile_ = [](QWidget* owner, const QString& preset) {
        return QFileDialog::getSaveFileName(owner, QStringLiteral("Запис на Памет"), preset,
                                            FileFilter);
    };
    chooseOpenFile_ = [](QWidget* owner, const QString& preset) {
        return QFileDialog::getOpenFileName(owner, QStringLiteral("Зареждане на записана Памет"),
                                            preset, FileFilter);
    };
    BuildControls();
    connect(&chain_, &EventReadChain::Ended, this, &TForm25::ChainEnded);
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(ProgressIntervalMs);
    connect(progressTimer_, &QTimer::timeout, this, &TForm25::ShowProgress);
    // Listens to table_, not to shown_: the shown rows grow only after Publish(), which this
    // signal leads to.
    connect(&table_, &QAbstractItemModel::rowsInserted, this, &TForm25::RowsCame);
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setSingleShot(true);
    refreshTimer_->setInterval(LateRowsMs);
    connect(refreshTimer_, &QTimer::timeout, this, &TForm25::Refresh);
}

void TForm25::BuildControls() {
    SpeedButton1 = TextButton(this, "SpeedButton1", QStringLiteral("Четене на цялата Памет"));
    SpeedButton5 = TextButton(this, "SpeedButton5", QStringLiteral("Четене на нови Събитя"));
    SpeedButton6 =
        TextButton(this, "SpeedButton6", QStringLiteral("Четене на последните:           Събитя"));
    SpeedButton7 = TextButton(this, "SpeedButton7", QStringLiteral("Стоп"));
    SpeedButton8 = TextButton(this, "SpeedButton8", QStringLiteral("Изчистване"));
    SpeedButton3 = TextButton(this, "SpeedButton3", QStringLiteral("Зареждане на записана Памет"));
    SpeedButton2 = TextButton(this, "SpeedButton2", QStringLiteral("Запис на Памет"));
    SpeedButton4 = TextButton(this, "SpeedButton4", QStringLiteral("Затвори"));
    SpeedButton4->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // N is drawn over the blanks of the button's caption.
    Edit1 = new QLineEdit(QStringLiteral("10"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("Брой последни събития"));
    Edit1->setAccessibleDescription(SpeedButton6->text());
    // The pointer is not kept, since the field owns the object. Whoever changes the caption of
    // SpeedButton6 must change these two texts with it, or the field will sit beside the blanks.
    new FieldOverButton(Edit1, SpeedButton6, QStringLiteral("Четене на последните: "),
                        QStringLiteral("          "));

    // The grid is given shown_, so a row added to table_ stays unseen until Refresh() publishes
    // it.
    StringGrid1 =
        ReadOnlyGrid(this, QStringLiteral("StringGrid1"), QStringLiteral("Събития"), &shown_);
    StringGrid1->setCornerButtonEnabled(false);
    // Fixed widths and a fixed row height: nothing measures the rows as they come.
    QHeaderView* header = StringGrid1->horizontalHeader();
    header->setObjectName(QStringLiteral("HeaderControl1"));
    header->setSectionResizeMode(QHeaderView::Interactive);
    // FitNameColumn() sets the name column's width itself; a stretched last section would compete
    // with it.
    header->setStretchLastSection(false);
    for (int column = 0; column < EventColumns; ++column)
        header->resizeSection(column, EventTableModel::ColumnWidth(column));
    // The time, the group and the event fit their widest text ("Програмиране през компютър"
    // whole); the name takes what is left.
    header->resizeSection(ColumnTime, FittingWidth(StringGrid1, TimeColumnTexts()));
    header->resizeSection(ColumnGroup, FittingWidth(StringGrid1, GroupColumnTexts()));
    header->resizeSection(ColumnEvent,
                          FittingWidth(StringGrid1, EventColumnTexts(UndecodedText::Included)));
    QHeaderView* rows = StringGrid1->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->hide();
    // Connected after the first widths are set, so those do not trigger a fit. The name column's
    // own changes are passed over, which lets the user drag it without its snapping back.
    connect(header, &QHeaderView::sectionResized, this, [this](int section) {
        if (section != ColumnName)
            FitNameColumn();
    });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* readAll = PopupMenu1->addAction(QStringLiteral("Четене на целият Лог"));
    QAction* readNew = PopupMenu1->addAction(QStringLiteral("Четене на Нови Събития"));
    ReadLastItem = PopupMenu1->addAction(ReadLastCaption(Edit1->text()));
    PopupMenu1->addSeparator();
    QAction* load = PopupMenu1->addAction(QStringLiteral("Зареждане на записан Лог"));
    QAction* save = PopupMenu1->addAction(QStringLiteral("Запис на Лог"));
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position in its viewport's coordinates; mapped through the grid
    // itself, the menu would open too high by the header's height.
    connect(StringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(at));
    });

    ProgressLabel = new QLabel(this);
    ProgressLabel->setObjectName(QStringLiteral("ProgressLabel"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(QStringLiteral("Напредък на четенето"));
    ProgressBar1->setTextVisible(false);
    // A range of 0 to 1 at value 0 draws an empty bar. A range of 0 to 0 would show Qt's moving
    // busy bar although nothing is being read.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    ProgressBar1->setMaximumWidth(220);
    ProgressLabel->setBuddy(ProgressBar1);

    ArchiveButton = TextButton(this, "ArchiveButton", QStringLiteral("Архив"));
    ArchiveButton->setToolTip(QStringLiteral("Търсене в архива на събитията"));
    ArchiveSaveButton = TextButton(this, "ArchiveSaveButton", QStringLiteral("Запис в архива"));
    ArchiveSaveButton->setToolTip(
        QStringLiteral("Записва прочетените събития в архива, към обекта отдолу"));
    auto* siteLabel = new QLabel(QStringLiteral("Обект в архива:"), this);
    SiteBox = new QComboBox(this);
    SiteBox->setObjectName(QStringLiteral("SiteBox"));
    SiteBox->setEditable(true);
    SiteBox->setAccessibleName(QStringLiteral("Обект в архива"));
    SiteBox->setMinimumWidth(180);
    siteLabel->setBuddy(SiteBox);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(3, 3, SaveButtonInset, 3);
    for (QToolButton* button :
         {SpeedButton1, SpeedButton5, SpeedButton6, SpeedButton7, SpeedButton8, SpeedButton3})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(ArchiveButton);
    buttons->addWidget(ArchiveSaveButton);
    buttons->addWidget(SpeedButton2);
    auto* progress = new QHBoxLayout;
    progress->setContentsMargins(3, 0, 3, 0);
    progress->addWidget(ProgressLabel, 1);
    progress->addWidget(ProgressBar1);
    progress->addWidget(siteLabel);
    progress->addWidget(SiteBox);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // The window may be narrowed below its buttons; under 200 pixels it comes back to 600.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addLayout(buttons);
    layout->addWidget(StringGrid1, 1);
    layout->addLayout(progress);
    layout->addWidget(SpeedButton4);
    // Edit1 was created after all the buttons, so by default Tab would reach it after them, not
    // beside the button it lies on.
    setTabOrder(SpeedButton6, Edit1);
    setTabOrder(Edit1, SpeedButton7);

    // The first width holds every column and the name column's slack, unless the controls need
    // more.
    int gridWidth = NameColumnSlack + 4;
    for (int column = 0; column < EventColumns; ++column)
        gridWidth += header->sectionSize(column);
    resize(std::max(gridWidth, sizeHint().width()), 560);

    // The argument is evaluated first: the chain has already accepted or refused the read when
    // Start() looks at the result.
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { Start(chain_.ReadWholeMemory()); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { Start(chain_.ReadNewEvents()); });
    const auto readLast = [this] { Start(chain_.ReadLastEvents(Edit1->text())); };
    connect(SpeedButton6, &QToolButton::clicked, this, readLast);
    connect(Edit1, &QLineEdit::returnPressed, this, readLast);
    // The flag lets ShowProgress() tell a read the user stopped from one that came to its own end.
    connect(SpeedButton7, &QToolButton::clicked, this, [this] {
        chain_.Stop();
        stopped_ = true;
    });
    connect(SpeedButton8, &QToolButton::clicked, this, [this] { chain_.Clear(); });
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm25::LoadLog);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm25::SaveLog);
    connect(SpeedButton4, &QToolButton::clicked, this, &QDialog::reject);
    connect(ArchiveSaveButton, &QToolButton::clicked, this, &TForm25::StoreInArchive);
    connect(ArchiveButton, &QToolButton::clicked, this, &TForm25::OpenArchiveWindow);
    connect(Edit1, &QLineEdit::textChanged, this,
            [this](const QString& text) { ReadLastItem->setText(ReadLastCaption(text)); });
    // The menu presses the buttons instead of calling the methods, so both ways share one path,
    // and a disabled button disables its menu item's effect as well.
    connect(readAll, &QAction::triggered, SpeedButton1, &QToolButton::click);
    connect(readNew, &QAction::triggered, SpeedButton5, &QToolButton::click);
    connect(ReadLastItem, &QAction::triggered, SpeedButton6, &QToolButton::click);
    connect(load, &QAction::triggered, SpeedButton3, &QToolButton::click);
    connect(save, &QAction::triggered, SpeedButton2, &QToolButton::click);
}

// The source is copied into controller_ before it is moved on; in the other order controller_
// would get a moved-from function.
void TForm25::SetArchiveSources(ControllerSource controller, std::function<QString()> defaultSite) {
    controller_ = controller;
    archived_.SetControllerSource(std::move(controller));
    defaultSite_ = std::move(defaultSite);
}

// A typed site wins over the default one. With neither, the result is empty.
QString TForm25::JournalSite() const {
    const QString typed = SiteBox->currentText().trimmed();
    return typed.isEmpty() && defaultSite_ ? defaultSite_() : typed;
}

// Starts journalling and brings back the records left from earlier. The order matters: the keeper
// refers to the journal and so is made after it, and it watches the chain before the first early
// return, so new reads are followed even when the old records cannot be read.
void TForm25::UseJournal(const QString& path) {
    journal_ = std::make_unique<archive::EventJournal>(path);
    keeper_ = std::make_unique<JournalKeeper>(*journal_);
    // Both sources are looked up when the keeper asks, so a controller source set later or a site
    // typed later still counts.
    keeper_->SetSources([this] { return controller_ ? controller_() : std::nullopt; },
                        [this] { return JournalSite(); });
    keeper_->Watch(chain_);
    QString error;
    // No value means that the journal could not be read; an empty list means that nothing is
    // waiting.
    const std::optional<std::vector<archive::JournalRecord>> kept = journal_->Pending(&error);
    if (!kept) {
        dialogs::dialogs().Problem(error, this);
        return;
    }
    if (kept->empty())
        return;
    std::vector<EventRow> rows;
    for (const archive::JournalRecord& record : *kept)
        rows.push_back(KeptEventRow(record.event));
    chain_.ShowKeptNewEvents(std::move(rows));
    // After the table's reset, which empties the archive's list.
    for (const archive::JournalRecord& record : *kept)
        archived_.Add(record.controller, record.event);
    // Comes last, when the table and the archive's list already hold the earlier records.
    keeper_->Adopt(*kept);
}

// Runs shortly after a read ends and speaks only after a read of new events. A failure to keep
// records goes first and alone, because that stopped the read and the user has to store the rows.
void TForm25::TellKeptRecords() {
    if (!keeper_ || chain_.Mode() != ReadMode::NewEvents)
        return;
    if (chain_.KeepFailed()) {
        dialogs::dialogs().Problem(keeper_->Error() +
                                       QStringLiteral(". Четенето спря, преди контролерът да "
                                                      "предаде още събития: запишете прочетените "
                                                      "във файл или в архива."),
                                   this);
        return;
    }
    // Stays silent unless the archive refused the last attempt and records are still waiting.
    // StoreInArchive() sets the refusal and clears it on success.
    if (archiveRefusal_.isEmpty() || keeper_->Unreleased() == 0)
        return;
    dialogs::dialogs().Notice(KeptWaitingText(*journal_, keeper_->Unreleased()) +
                                  QStringLiteral(" (") + archiveRefusal_ + u')',
                              this);
}

// A chooser gets the owner window and a suggested path. An empty answer means that the user
// cancelled.
void TForm25::SetFileChoosers(FileChooser save, FileChooser open) {
    chooseSaveFile_ = std::move(save);
    chooseOpenFile_ = std::move(open);
}

// Places the window under the toolbar and blocks in exec() until it is closed. A toolbar at y = 60
// that is 30 high gives 90 as the upper edge to use; without a toolbar the main window's top edge
// is used.
void TForm25::Execute(QWidget* mainWindow, QWidget* toolbar) {
    if (mainWindow != nullptr) {
        const QRect frame = mainWindow->window()->frameGeometry();
        const int toolbarTop =
            toolbar != nullptr ? toolbar->mapToGlobal(QPoint(0, 0)).y() : frame.top();
        const int toolbarHeight = toolbar != nullptr ? toolbar->height() : 0;
        const QScreen* screen = mainWindow->screen();
        move(dialogs::BelowToolbar(frame, toolbarTop + toolbarHeight, size(),
                                   screen != nullptr ? screen->geometry().left() : 0));
    }
    // Rows from a read of new events stay from one opening to the next, while those of other modes
    // are dropped. This happens before exec(), so old rows do not flash up.
    if (chain_.Mode() != ReadMode::NewEvents)
        table_.Clear();
    exec();
}

// Attaches the chain at every showing, as the counterpart of the Detach() in hideEvent().
void TForm25::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    chain_.Attach(this);
    const QString site = defaultSite_ ? defaultSite_() : QString();
    // The default site replaces a blank field or the default offered before, not a name the user
    // typed. If "A" was offered and the default is now "B", a field with "A" changes to "B" and
    // one with "C" stays.
    if (SiteBox->currentText().trimmed().isEmpty() || SiteBox->currentText() == siteOffered_) {
        SiteBox->setCurrentText(site);
        siteOffered_ = site;
    }
    FitNameColumn();
}

void TForm25::hideEvent(QHideEvent* event) {
    // Closing the window stops a read quietly: the replies still on their way are ignored.
    chain_.Detach();
    // The read is closed by hand here, since the chain is detached. stopped_ is set first because
    // ChainEnded() leads to ShowProgress(), which reads it; the check on running_ skips a read
    // that is already over.
    if (running_) {
        stopped_ = true;
        ChainEnded();
    }
    QDialog::hideEvent(event);
}

void TForm25::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A width of 199 goes to 600, while 200 stays. The resize brings its own resizeEvent(), which
    // fits the name column, so this call leaves at once.
    if (event->size().width() < NarrowestWidth) {
        resize(WidthWhenTooNarrow, event->size().height());
        return;
    }
    FitNameColumn();
}

// Gives the name column the room the columns before it leave: a viewport of 1000 pixels with 700
// taken gives 1000 - 700 - 16 = 284. When too little or nothing is left, the header's smallest
// section size applies.
void TForm25::FitNameColumn() {
    if (fitting_)
        return;
    // Resizing a section can set off another fit; the flag makes the nested call return at once.
    fitting_ = true;
    QHeaderView* header = StringGrid1->horizontalHeader();
    int others = 0;
    for (int column = 0; column < ColumnName; ++column)
        others += header->sectionSize(column);
    const int width = StringGrid1->viewport()->width() - others - NameColumnSlack;
    header->resizeSection(ColumnName, std::max(width, header->minimumSectionSize()));
    fitting_ = false;
}

// --- Reads --------------------------------------------------------------------------------

void TForm25::Start(StartResult result) {
    // A refused start has told the user why.
    if (result != StartResult::Started)
        return;
    // The flags still describe the previous read, and ShowProgress() would report its end for the
    // new one.
    stopped_ = false;
    failed_ = false;
    // An invalid clock makes RowsCame() skip the waiting, so the first row of a read is shown
    // without delay.
    sinceRefresh_.invalidate();
    // A refused first command ends the read at once; the progress line says why.
    running_ = chain_.Waiting();
    if (running_)
        progressTimer_->start();
    ShowProgress();
}

// running_ is cleared before Refresh(), so the final state is reported and the progress timer is
// not started again. That refresh also shows the rows still held back.
void TForm25::ChainEnded() {
    running_ = false;
    progressTimer_->stop();
    Refresh();
    // Not inside the reply's hand-off: the communication thread never waits on a dialog.
    QTimer::singleShot(1, this, &TForm25::TellKeptRecords);
}

// Collects the chain's figures for the progress line and bar. It also notices a read that died
// without an end signal, which is why the timer calls it even when no rows come.
void TForm25::ShowProgress() {
    ReadProgress progress;
    progress.mode = chain_.Mode();
    progress.records = chain_.RecordsRead();
    progress.address = chain_.ReadedAddress();
    progress.start = chain_.StartAddress();
    // -1 marks a pointer that is not known yet, so that it is not taken for an address.
    progress.curPoint = chain_.PointerKnown() ? chain_.CurPoint() : -1;
    if (running_ && !chain_.Waiting()) {
        // The command went without a reply: the link dropped it, so no action will follow.
        running_ = false;
        failed_ = true;
        progressTimer_->stop();
    }
    progress.refusal = chain_.Refusal();
    // The first condition that holds wins: a read that was both refused and stopped is shown as
    // refused. It is worked out after the check above, which may have just ended the read.
    progress.state = running_           ? ReadState::Running
                     : chain_.Refused() ? ReadState::Refused
                     : failed_          ? ReadState::Failed
                     : stopped_         ? ReadState::Stopped
                                        : ReadState::Ended;
    ProgressLabel->setText(ReadProgressText(progress));
    const ProgressSteps steps = ReadProgressSteps(progress);
    // The range goes first, because QProgressBar ignores a value outside its current range.
    ProgressBar1->setRange(0, steps.total);
    ProgressBar1->setValue(steps.done);
}

void TForm25::RowsCame() {
    // A row arrives inside the reply's hand-off. Shown at once, each would repaint the grid, and
    // a reply that comes while the main thread paints waits for it. A running read shows its
    // rows a few times a second instead, right after a reply: the repaint then falls while the
    // line carries the next exchange.
    if (running_ && sinceRefresh_.isValid() && sinceRefresh_.elapsed() < RefreshIntervalMs) {
        // Restarted by every row: it runs out only when the rows stop coming.
        refreshTimer_->start();
        // With a refresh at 0 ms and a row every 25 ms, the rows from 25 to 225 ms leave here, and
        // the one at 250 ms asks for the next refresh, which shows them together.
        return;
    }
    // Once the hand-off is over: the chain has placed its next command (or ended) by then.
    if (!refreshPosted_) {
        // One queued call serves every row that arrives before it runs; Refresh() clears the flag
        // again.
        refreshPosted_ = true;
        QMetaObject::invokeMethod(this, &TForm25::Refresh, Qt::QueuedConnection);
    }
}

// Reached from RowsCame(), from the timer for late rows and from ChainEnded(). It first withdraws
// the late-row timer and restarts the clock, so the next interval is measured from here.
void TForm25::Refresh() {
    refreshPosted_ = false;
    refreshTimer_->stop();
    sinceRefresh_.start();
    if (shown_.Waiting() > 0) {
        // Follows the new rows only when the user has not scrolled away from the end.
        const QScrollBar* bar = StringGrid1->verticalScrollBar();
        // Read before Publish(), since new rows raise the bar's maximum and a view at the end
        // would then look scrolled away.
        const bool atEnd = bar->value() == bar->maximum();
        shown_.Publish();
        // After the grid has laid the new rows out.
        if (atEnd)
            QTimer::singleShot(0, this, &TForm25::FollowLastRow);
    }
    ShowProgress();
    // Starting a running timer resets it, so it fires only after 400 ms without a refresh. The
    // flag is tested after ShowProgress(), which may have found the read dead and cleared it.
    if (running_)
        progressTimer_->start();
}

// Runs from the event loop, so the table may have been emptied since it was asked for; then there
// is no row to go to.
void TForm25::FollowLastRow() {
    if (shown_.rowCount() == 0)
        return;
    const QModelIndex row = shown_.index(shown_.rowCount() - 1, 0);
    StringGrid1->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    StringGrid1->scrollTo(row, QAbstractItemView::PositionAtBottom);
}

// --- Files --------------------------------------------------------------------------------

void TForm25::SaveLog() {
    // The chooser returns an empty path when the user cancels, and then nothing is written or
    // released.
    const QString path =
        chooseSaveFile_(this, settings::ProgramFile(QString::fromLatin1(DefaultLogFileName)));
    if (path.isEmpty())
        return;
    QString error;
    // Saves from table_, not from shown_, so rows not yet published are in the file too. The
    // journal lets go of its records only after this has succeeded; released earlier, they could
    // be lost with a failed save.
    if (!SaveEventLog(path, table_.Rows(), &error)) {
        dialogs::dialogs().Problem(error, this);
        return;
    }
    // The file holds every row of the table, and with them the new events the journal kept; not
    // those still carried to the next read of new events.
    if (keeper_ && chain_.NewEventsWaiting() == 0 && !keeper_->ReleaseStored(archived_, &error)) {
        // At this point the file is already written; the message concerns the journal alone, and
        // the notice of success is left out.
        dialogs::dialogs().Problem(error, this);
        return;
    }
    dialogs::dialogs().Notice(QStringLiteral("Паметта е записан успешно."), this);
}

void TForm25::LoadLog() {
    chain_.MarkLoaded();
    const QString path =
        chooseOpenFile_(this, settings::ProgramFile(QString::fromLatin1(DefaultLogFileName)));
    if (path.isEmpty())
        return;
    // Rows and a problem can come together: what was loaded is shown first and the problem
    // reported after it.
    LoadedEventLog loaded = LoadEventLog(path);
    // An empty file changes nothing; otherwise the table holds exactly the file's lines.
    if (!loaded.rows.empty())
        table_.Replace(std::move(loaded.rows));
    if (!loaded.problem.isEmpty())
        dialogs::dialogs().Problem(loaded.problem, this);
}

// --- Archive ------------------------------------------------------------------------------

void TForm25::StoreInArchive() {
    // keeper_ is null until UseJournal() has been called, so a null pointer is passed when no
    // journal is in use.
    const ArchiveSaveOutcome outcome = StoreReadRecords(archived_, archive_, SiteBox->currentText(),
                                                        table_.Count(), keeper_.get());
    // A refusal is remembered for TellKeptRecords(), which adds it to its notice after the next
    // read of new events. A successful save clears it.
    archiveRefusal_ = outcome.stored ? QString() : outcome.message;
    if (outcome.stored)
        dialogs::dialogs().Notice(outcome.message, this);
    else
        dialogs::dialogs().Problem(outcome.message, this);
}

// The window is made at the first request and reused, so its fields and last result survive
// closing. It works on the same archive_ connection that StoreInArchive() uses.
void TForm25::OpenArchiveWindow() {
    if (archiveWindow_ == nullptr)
        archiveWindow_ = new ArchiveWindow(archive_, this);
    archiveWindow_->Execute();
}

} // namespace zrt::events
