/*
 * Returns a field unchanged unless it needs quoting; then inner quotes are doubled before the
 * outer pair goes on.
 */
#include "platform/CsvField.h"

namespace zrt::platform {

QString CsvField(const QString& text) {
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace zrt::platform
