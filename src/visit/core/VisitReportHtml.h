// The visit report as one page of rich text: the company, the visit, the controller, the findings,
// the settings, what was done, the last events, the notes and the signature lines. The PDF and
// the printout are this text laid out on A4.
#pragma once

#include "visit/core/CompanyDetails.h"
#include "visit/core/VisitFindings.h"
#include "visit/core/VisitLog.h"

#include <QString>

namespace zrt::visit {

inline constexpr char ReportTitle[] = "Отчет за посещението";

struct ReportContent {
    VisitReading reading;
    std::vector<Finding> findings;
    std::vector<DoneItem> done;
    CompanyDetails company;
    QString notes;
};

// The logo is the image resource "logo" when the company has one.
QString ReportHtml(const ReportContent& content);

} // namespace zrt::visit
