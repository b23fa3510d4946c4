// The user guide as a printable document: Markdown read by QTextDocument, pictures taken from
// the guide's folder and fitted to the page, each chapter on a new page, written by QPdfWriter.
#pragma once

#include <QString>

namespace zrt::helpdoc {

// Writes the Markdown file `guidePath` as an A4 PDF at `pdfPath`. A picture the guide names but
// the folder lacks is an error: the document is not written and `error` says which picture.
bool WriteGuideAsPdf(const QString& guidePath, const QString& pdfPath, const QString& title,
                     QString* error);

} // namespace zrt::helpdoc
