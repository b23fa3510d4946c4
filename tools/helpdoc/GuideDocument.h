// The user guide as a page for the PDF maker: Markdown read by QTextDocument, every heading
// given an anchor that the guide's own links (#командният-ред-zrt) reach, pictures taken from the
// guide's folder and fitted to the page, each chapter on a new page, written as HTML with the
// style of an A4 page. WeasyPrint makes the PDF from it, with an outline from the headings and
// working internal links.
#pragma once

#include <QString>

namespace zrt::helpdoc {

// The anchor of a heading as the guide's links write it: lower case, blanks as "-", and
// anything but letters, digits, "-" and "_" left out ("1. Инсталиране" gives "1-инсталиране").
QString HeadingAnchor(const QString& heading);

// Writes the Markdown file `guidePath` as HTML at `htmlPath`, its pictures named relative to the
// guide's folder. A picture the guide names but the folder lacks, or a link to an anchor no
// heading has, is an error: nothing is written and `error` says which.
bool WriteGuideAsHtml(const QString& guidePath, const QString& htmlPath, const QString& title,
                      QString* error);

} // namespace zrt::helpdoc
