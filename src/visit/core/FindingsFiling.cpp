#include "visit/core/FindingsFiling.h"

#include "archive/EventArchive.h"

namespace zrt::visit {

archive::VisitRecord VisitRecordOf(const VisitReading& reading,
                                   const std::vector<Finding>& findings) {
    archive::VisitRecord record{reading.site,
                                reading.controller,
                                IsoTime(reading.started),
                                reading.technician,
                                StateName(WorstState(findings)),
                                {}};
    for (const Finding& finding : findings)
        record.findings.push_back({finding.topic, StateName(finding.state), finding.reason,
                                   finding.due.toString(Qt::ISODate)});
    return record;
}

std::optional<QString> FileFindings(archive::EventArchive& archive, const VisitReading& reading,
                                    const std::vector<Finding>& findings) {
    if (!archive.IsOpen() || reading.controller.model.isEmpty())
        return std::nullopt;
    QString error;
    if (!archive::FindingsStore(archive).Store(VisitRecordOf(reading, findings), &error))
        return error;
    return std::nullopt;
}

} // namespace zrt::visit
