// "Отчет за посещението": what the report needs besides what the visit read. The technician, the
// site, how many of the last events go in (20 unless changed), the notes, and the company's
// name, address and logo, which are kept for the next visit.
#pragma once

#include "visit/core/CompanyDetails.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace zrt::visit {

struct ReportRequest {
    QString technician;
    QString site;
    int lastEvents = 20;
    QString notes;
    CompanyDetails company;
};

class VisitReportDialog final : public QDialog {
    Q_OBJECT
public:
    explicit VisitReportDialog(QWidget* parent = nullptr);

    // Fills the entries; the notes start empty for every report.
    void Prepare(const ReportRequest& request);
    ReportRequest Request() const;

    QLineEdit* Technician = nullptr;
    QLineEdit* Site = nullptr;
    QSpinBox* LastEvents = nullptr;
    QPlainTextEdit* Notes = nullptr;
    QLineEdit* CompanyName = nullptr;
    QPlainTextEdit* CompanyAddress = nullptr;
    QLineEdit* CompanyLogo = nullptr;
};

} // namespace zrt::visit
