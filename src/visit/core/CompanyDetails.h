// The service company's name, address and logo for the visit report: set once in the program's
// settings and kept in a file of their own beside them ("visit.ini"), which zrt reads as well.
#pragma once

#include <QString>

namespace zrt::visit {

struct CompanyDetails {
    QString name;
    QString address;
    // A picture file; empty for none.
    QString logo;
};

// The file beside the settings file `settingsFile` (its default place when empty).
QString CompanyFilePath(const QString& settingsFile);

// What the file holds; empty details for a missing file, with `error` set when it cannot be read.
CompanyDetails LoadCompanyDetails(const QString& path, QString* error = nullptr);
// Replaces the file in one step; false with `error` naming the file and the reason.
bool SaveCompanyDetails(const QString& path, const CompanyDetails& details, QString* error);

} // namespace zrt::visit
