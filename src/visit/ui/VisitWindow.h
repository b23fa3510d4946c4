// "-Преглед-": the controller's state at a glance. On opening (and on "Прочети") one visit run
// reads every part the model has through the windows' own chains; the findings follow as a list,
// each its state as a word and the reason in words, so that a screen reader reads it whole.
// "Отчет" writes the visit report as a PDF, "Печат" prints it where a printer is set up.
#pragma once

#include "config/ui/ChainWindow.h"
#include "visit/core/CompanyDetails.h"
#include "visit/core/VisitChain.h"
#include "visit/core/VisitFindings.h"
#include "visit/core/VisitLog.h"
#include "visit/core/VisitReportHtml.h"
#include "visit/core/VisitSteps.h"
#include "visit/ui/VisitReportDialog.h"

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QListWidget;
class QToolButton;

namespace zrt::visit {

struct VisitWindowSources {
    // The chains of the windows; lastEvents is the window's own.
    VisitChains chains;
    // The identified controller (the main window's panels), nothing before identification.
    std::function<std::optional<ControllerIdentity>()> controller;
    // The site the visit is filed under by default: the active profile's name.
    std::function<QString()> site;
    // Where the company's details are kept.
    QString companyFile;
    // Files a finished visit's findings where an archive is open; the message of a failure.
    std::function<std::optional<QString>(const VisitReading&, const std::vector<Finding>&)> store;
};

class VisitWindow final : public config::ChainWindow {
    Q_OBJECT
public:
    VisitWindow(link::CommLink& link, config::LinkGuard linkEstablished, VisitWindowSources sources,
                QWidget* parent = nullptr);

    void Execute(QWidget* underButton);

    const VisitLog& Log() const { return log_; }
    VisitReportDialog& ReportDialog() { return *reportDialog_; }

    QLabel* Panel2 = nullptr;            // the controller and the time of the visit
    QListWidget* ListBox1 = nullptr;     // the findings
    QLabel* Panel1 = nullptr;            // what the run is doing, or how it ended
    QToolButton* SpeedButton1 = nullptr; // "Прочети"
    QToolButton* SpeedButton2 = nullptr; // "Отчет"
    QToolButton* SpeedButton3 = nullptr; // "Печат"
    QToolButton* SpeedButton4 = nullptr; // "Затвори"

protected:
    void Opened() override;
    void hideEvent(QHideEvent* event) override;

private:
    void Read();
    void ShowProgress(VisitPart part, int number);
    void RunEnded();
    void ShowFindings();
    void Report();
    // The report's last events are read, then the PDF written.
    void WriteReport();
    void Print();
    ReportContent Content() const;

    VisitWindowSources sources_;
    VisitChain* chain_;
    VisitLog log_;
    VisitReportDialog* reportDialog_;
    std::vector<Finding> findings_;
    int lastEvents_ = 0;
    // The report waiting for its events, and where it goes.
    std::optional<ReportRequest> pendingReport_;
    QString pendingPath_;
};

} // namespace zrt::visit
