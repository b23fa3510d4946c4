// The dates a user gives a query: "YYYY-MM-DD", or "YYYY-MM" for a month, which as a start means
// its first day and as an end its last, so "--from 2025-03 --to 2025-03" is all of March.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace zrt::archive {

enum class DateBound { From, To };

// Nothing when the text is no such date.
std::optional<QDate> ParseQueryDate(const QString& text, DateBound bound);

// What to tell a user who typed `text`.
QString BadDateMessage(const QString& text);

} // namespace zrt::archive
