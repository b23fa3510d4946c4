// A finished visit filed in the event archive, beside the controller's events.
#pragma once

#include "visit/core/VisitFindings.h"

#include "archive/FindingsStore.h"

#include <optional>

namespace zrt::archive {
class EventArchive;
}

namespace zrt::visit {

archive::VisitRecord VisitRecordOf(const VisitReading& reading,
                                   const std::vector<Finding>& findings);

// Stores the visit when the archive is open; the reason when that failed, nothing otherwise.
std::optional<QString> FileFindings(archive::EventArchive& archive, const VisitReading& reading,
                                    const std::vector<Finding>& findings);

} // namespace zrt::visit
