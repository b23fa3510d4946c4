// One field of the CSV that zrt writes and the fleet's export: RFC 4180 quoting.
#pragma once

#include <QString>

namespace zrt::platform {

// The field, quoted when it holds a comma, a quote or a line break.
QString CsvField(const QString& text);

} // namespace zrt::platform
