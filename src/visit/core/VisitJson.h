// The visit as data, for a service company's own system: the controller, when and where, the
// findings with their states, what was read and what was not, the settings, and what was done.
#pragma once

#include "visit/core/VisitFindings.h"
#include "visit/core/VisitLog.h"

#include <QJsonObject>

namespace zrt::visit {

QJsonObject VisitJson(const VisitReading& reading, const std::vector<Finding>& findings,
                      const std::vector<DoneItem>& done);

// The captions of the functions that are on ("  1. Автоматично Презаключване" trimmed).
QStringList FunctionsOn(const FunctionsReading& functions);
// The key position's caption, or its number when the list has none.
QString KeyPositionText(const ParametersReading& parameters);

} // namespace zrt::visit
