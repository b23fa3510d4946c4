/*
 * Runs the visit's read when the window opens, lists the findings and turns the result into a PDF
 * or a printout. Read starts the chain, ShowProgress follows its parts, and RunEnded shows the
 * findings and passes the reading to the archive. A report that wants events needs a second,
 * shorter run: WriteReport notes the request in pendingReport_, starts the events part and
 * returns, and RunEnded calls it again to write the file. lastEvents_ tells the events step how
 * many rows to read and is 0 outside such a run, and an empty findings_ keeps Report and Print
 * from going ahead.
 */
#include "visit/ui/VisitWindow.h"

#include "config/ui/ToolWindowParts.h"
#include "dialogs/core/Dialogs.h"
#include "keys/ui/FileChooser.h"
#include "visit/report/VisitReportPdf.h"

#include <QDir>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace zrt::visit {

namespace {

// The findings list shows this many lines without scrolling; the window stays well inside
// 1366 x 768.
constexpr int ListWidth = 640;
// Height and width are fixed, so longer lists of findings scroll inside the box.
constexpr int ListHeight = 300;

// A tint beside the word, never instead of it.
QColor StateTint(FindingState state) {
    switch (state) {
    case FindingState::Ok:
        return QColor(0xE3, 0xF4, 0xE1);
    case FindingState::Soon:
        return QColor(0xFF, 0xF4, 0xCC);
    case FindingState::Overdue:
        return QColor(0xFF, 0xE0, 0xC2);
    case FindingState::Problem:
        return QColor(0xF8, 0xD0, 0xD0);
    }
    return {};
}

// The state is spelled out in capitals, so the line can be understood without its tint.
QString FindingLine(const Finding& finding) {
    return StateWord(finding.state).toUpper() + QStringLiteral(": ") + finding.reason;
}

// Replaces path separators, the other characters Windows forbids in file names, and white space
// with "_", one for one: "Склад 3/4" becomes "Склад_3_4". Works on its own copy of the text.
QString SafeFilePart(QString text) {
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : text)
        if (forbidden.contains(c) || c.isSpace())
            c = u'_';
    return text;
}

} // namespace

VisitWindow::VisitWindow(link::CommLink& link, config::LinkGuard linkEstablished,
                         VisitWindowSources sources, QWidget* parent)
    : ChainWindow(parent), sources_(std::move(sources)), log_(link.History()),
      reportDialog_(new VisitReportDialog(this)) {
    setObjectName(QStringLiteral("VisitWindow"));
    setWindowTitle(QStringLiteral("-Преглед-"));
    // Must be set before VisitStepsOver, which copies the function into the steps. It reads the
    // member at each call, so a later change of lastEvents_ reaches the steps.
    sources_.chains.lastEvents = [this] { return lastEvents_; };
    chain_ =
        new VisitChain(link, std::move(linkEstablished), VisitStepsOver(sources_.chains), this);
    SetChain(chain_);

    Panel2 = new QLabel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(QStringLiteral("Констатации"));
    ListBox1->setWordWrap(true);
    ListBox1->setFixedSize(ListWidth, ListHeight);
    Panel1 = config::MakeStatusPanel(QStringLiteral("Преглед: Не прочетен"), this);

    SpeedButton1 = config::MakeSpeedButton("SpeedButton1", QStringLiteral("Прочети"), this);
    SpeedButton2 = config::MakeSpeedButton("SpeedButton2", QStringLiteral("Отчет"), this);
    SpeedButton3 = config::MakeSpeedButton("SpeedButton3", QStringLiteral("Печат"), this);
    SpeedButton4 = config::MakeSpeedButton("SpeedButton4", QStringLiteral("Затвори"), this);

    auto* page = new QVBoxLayout(this);
    // Ties the window's size to its contents, so it cannot be resized by hand.
    page->setSizeConstraint(QLayout::SetFixedSize);
    page->addWidget(Panel2);
    page->addWidget(ListBox1);
    page->addLayout(config::ButtonRow({SpeedButton1, SpeedButton2, SpeedButton3}, SpeedButton4));
    page->addWidget(Panel1);

    connect(SpeedButton1, &QToolButton::clicked, this, &VisitWindow::Read);
    connect(SpeedButton2, &QToolButton::clicked, this, &VisitWindow::Report);
    connect(SpeedButton3, &QToolButton::clicked, this, &VisitWindow::Print);
    connect(SpeedButton4, &QToolButton::clicked, this, &QDialog::reject);
    connect(chain_, &VisitChain::PartStarted, this, &VisitWindow::ShowProgress);
    // The full read and the events run for a report both end here; RunEnded tells them apart.
    connect(chain_, &VisitChain::Ended, this, &VisitWindow::RunEnded);
    // The dialog is opened without waiting for it, so accepting it is what starts the writing.
    connect(reportDialog_, &QDialog::accepted, this, &VisitWindow::WriteReport);
}

void VisitWindow::Execute(QWidget* underButton) {
    ShowUnder(underButton);
}

void VisitWindow::Opened() {
    // Looked up at each opening, so a printer installed since the last one enables the button.
    // When there is none, the tooltip says why it is disabled.
    const bool printer = !QPrinterInfo::availablePrinters().isEmpty();
    SpeedButton3->setEnabled(printer);
    SpeedButton3->setToolTip(printer ? QString() : QStringLiteral("Няма настроен принтер."));
    Read();
}

void VisitWindow::hideEvent(QHideEvent* event) {
    // A spontaneous hide comes from the window system, as when the window is minimized, and lets
    // the read go on. Hiding by the program or by closing stops it with the reason given.
    if (!event->spontaneous())
        chain_->Stop(QStringLiteral("прозорецът беше затворен"));
    ChainWindow::hideEvent(event);
}

void VisitWindow::Read() {
    // While a run is under way a click on the button does nothing, so the results of two runs
    // cannot mix.
    if (!chain_->Finished())
        return;
    ListBox1->clear();
    findings_.clear();
    pendingReport_.reset();
    // The first read takes the event pointer alone; the rows are read when a report asks for them.
    lastEvents_ = 0;
    VisitReading base;
    // Without a source, or when it knows no controller, the identification stays empty and the
    // read is still tried.
    if (sources_.controller) {
        if (const auto controller = sources_.controller())
            base.controller = *controller;
    }
    base.site = sources_.site ? sources_.site() : QString();
    Panel2->setText(ModelCode(base.controller));
    if (!chain_->Start(base))
        Panel1->setText(QStringLiteral("Преглед: Не прочетен"));
}

void VisitWindow::ShowProgress(VisitPart part, int number) {
    // The number counts from 0, so the first of seven parts shows as 1 от 7.
    Panel1->setText(QStringLiteral("Преглед: чете %1 (%2 от %3)")
                        .arg(PartCaption(part))
                        .arg(number + 1)
                        .arg(chain_->PartsInRun()));
}

void VisitWindow::RunEnded() {
    const VisitReading& reading = chain_->Reading();
    // A pending report means that this was its events run. It is written if the window is still
    // visible; either way the reading is not sent to the archive a second time.
    if (pendingReport_) {
        if (isVisible())
            WriteReport();
        return;
    }
    ShowFindings();
    Panel2->setText(
        QStringLiteral("%1, %2").arg(ModelCode(reading.controller),
                                     reading.started.toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
    Panel1->setText(reading.notRead.empty()
                        ? QStringLiteral("Преглед: Прочетен")
                        : QStringLiteral("Преглед: Прочетен частично, не се прочетоха %1 части")
                              .arg(reading.notRead.size()));
    // Nothing is stored for a run without a start time. A returned text is a problem, added after
    // the status so that both stay readable.
    if (sources_.store && !reading.started.isNull()) {
        if (const auto problem = sources_.store(reading, findings_))
            Panel1->setText(Panel1->text() + QStringLiteral("; архивът: ") + *problem);
    }
}

void VisitWindow::ShowFindings() {
    // Judged by the date the visit began rather than today's, so the same reading gives the same
    // findings when they are worked out again later.
    findings_ = VisitFindings(chain_->Reading(), chain_->Reading().started.date());
    ListBox1->clear();
    for (const Finding& finding : findings_) {
        auto* item = new QListWidgetItem(FindingLine(finding), ListBox1);
        item->setData(Qt::AccessibleTextRole, FindingLine(finding));
        item->setBackground(StateTint(finding.state));
    }
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
}

// Works the findings out from the chain's present reading instead of taking findings_, so the
// result also fits a reading that an events run has just extended. The notes stay empty for the
// caller to fill in.
ReportContent VisitWindow::Content() const {
    CompanyDetails company = LoadCompanyDetails(sources_.companyFile);
    const VisitReading& reading = chain_->Reading();
    return {reading, VisitFindings(reading, reading.started.date()), log_.Done(), company, {}};
}

void VisitWindow::Report() {
    // Findings exist once a full read has ended, so an empty list means there is nothing to report
    // yet.
    if (!chain_->Finished() || findings_.empty()) {
        dialogs::dialogs().Problem(QStringLiteral("Прегледът още не е прочетен."), this);
        return;
    }
    const VisitReading& reading = chain_->Reading();
    const ReportRequest last = pendingReport_.value_or(ReportRequest{});
    reportDialog_->Prepare({last.technician,
                            reading.site,
                            last.lastEvents,
                            {},
                            LoadCompanyDetails(sources_.companyFile)});
    // Returns at once; the work goes on in WriteReport when the dialog is accepted.
    reportDialog_->open();
}

void VisitWindow::WriteReport() {
    // The first pass comes from the dialog and finds nothing pending; the second comes from
    // RunEnded with the request and path already kept, and skips the questions.
    if (!pendingReport_) {
        const ReportRequest request = reportDialog_->Request();
        const VisitReading& reading = chain_->Reading();
        // An empty site gives way to the model code. Both values go in with one arg call, so a
        // "%2" inside a site's name is not taken for the place of the date.
        const QString suggested = QDir::home().filePath(
            QStringLiteral("Отчет_%1_%2.pdf")
                .arg(SafeFilePart(request.site.isEmpty() ? ModelCode(reading.controller)
                                                         : request.site),
                     reading.started.toString(QStringLiteral("yyyy-MM-dd"))));
        const QString path =
            keys::fileChooser().Choose({true, suggested, QStringLiteral("PDF (*.pdf)")}, this);
        // Cancelling leaves nothing pending and the company's details unsaved.
        if (path.isEmpty())
            return;
        QString error;
        // A failure here is told to the user but does not hold up the report, which takes the
        // company's details from the request.
        if (!SaveCompanyDetails(sources_.companyFile, request.company, &error))
            dialogs::dialogs().Problem(error, this);
        // Kept before the run starts, because RunEnded looks at it to know that the run belongs to
        // a report.
        pendingReport_ = request;
        pendingPath_ = path;
        if (request.lastEvents > 0) {
            // Set before Start, since the events step asks for this number when it begins.
            lastEvents_ = request.lastEvents;
            // A copy of the record so far goes into the new run, so the parts already read stay
            // beside the new events.
            VisitReading base = reading;
            // If the run cannot start, the report is written now with the events already held.
            if (chain_->Start(base, {VisitPart::Events}))
                return;
        }
    }
    // The events are in (or were not asked for): the report goes out.
    const ReportRequest request = *pendingReport_;
    ReportContent content = Content();
    content.reading.technician = request.technician;
    content.reading.site = request.site;
    content.company = request.company;
    content.notes = request.notes;
    // With no events wanted, rows left by an earlier run are taken out of this copy; the pointer
    // stays.
    if (request.lastEvents == 0 && content.reading.events)
        content.reading.events->last.clear();
    // Cleared before the file is written, so that a failed write leaves nothing pending and the
    // next report begins with its questions. The request used above is a copy and does not depend
    // on it.
    pendingReport_.reset();
    lastEvents_ = 0;
    ShowFindings();
    QString error;
    if (!WriteReportPdf(content, pendingPath_, &error)) {
        dialogs::dialogs().Problem(error, this);
        return;
    }
    Panel1->setText(QStringLiteral("Отчетът е записан: ") + pendingPath_);
}

void VisitWindow::Print() {
    if (!chain_->Finished() || findings_.empty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ReportContent content = Content();
    // Printing asks no questions of its own: the notes are whatever the report dialog holds now,
    // the company comes from its file, and the events are those already read.
    content.notes = reportDialog_->Notes->toPlainText();
    ReportDocument(content)->print(&printer);
}

} // namespace zrt::visit
