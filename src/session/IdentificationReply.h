// Turns the controller's identification replies (production date with QC mark, model with
// version) into the texts of the main window's identification panels. Pure functions over the
// reply's hex text, so a short or malformed reply yields nothing instead of a half-filled panel.
#pragma once

#include <QString>
#include <optional>
#include <string_view>

namespace zrt::session {

struct ProductionDate {
    QString date;   // year-month-day, e.g. "2007-03-28"
    QString qcMark; // quality-control mark, decimal
};

struct ModelVersion {
    QString model;   // 4 upper-case hex characters
    QString version; // 4 upper-case hex characters
};

// Reply to command 21: data bytes 0-2 are year - 2000, month and day; byte 3 the QC mark.
std::optional<ProductionDate> DecodeProductionDate(std::string_view replyHex);

// Reply to command 20: data bytes 0-1 are the model, bytes 2-3 the version, both as hex text.
std::optional<ModelVersion> DecodeModelVersion(std::string_view replyHex);

// The key under which the models database knows a controller: model + "-" + version.
QString ModelKey(const QString& model, const QString& version);

} // namespace zrt::session
