// The visit report laid out on A4 and written as a PDF with Qt's own PDF output: the Cyrillic
// text is embedded and searchable. The printout lays out the same document.
#pragma once

#include "visit/core/VisitReportHtml.h"

#include <QString>
#include <memory>

class QTextDocument;

namespace zrt::visit {

// The report as a document, the logo attached; printing it lays it out on the printer's pages.
std::unique_ptr<QTextDocument> ReportDocument(const ReportContent& content);

// Writes the PDF in one step: the old file stays whole until the new one is complete. False
// with `error` naming the file and the system's reason.
bool WriteReportPdf(const ReportContent& content, const QString& path, QString* error);

} // namespace zrt::visit
