/*
 * Makes the event log available to the crash-during-save check as a file with two known contents.
 * Saving writes the rows of one variant; identifying loads the file and compares all its rows with
 * both variants, so a cut or mixed log gives -1.
 */
#include "SaveKind.h"

#include "events/core/EventLogFile.h"

namespace zrt::crashsave {

namespace {

// Only the fourth field depends on the variant, so each row tells the two contents apart. Row 61
// gets the time 15.12.26 10:1, without a leading zero, and the number 427.
std::vector<events::EventRow> Rows(int variant) {
    std::vector<events::EventRow> rows;
    for (int row = 1; row <= 3000; ++row)
        rows.push_back({QString::number(row), QStringLiteral("15.12.26 10:%1").arg(row % 60),
                        QStringLiteral("Достъп"),
                        variant ? QStringLiteral("Заключване") : QStringLiteral("Отключване"),
                        QString::number(row * 7), QStringLiteral("Потребител %1").arg(row)});
    return rows;
}

} // namespace

SaveKind EventLogKind() {
    return {QStringLiteral("log-csv"),
            [](const QString& path, int variant) {
                QString error;
                return events::SaveEventLog(path, Rows(variant), &error);
            },
            [](const QString& path) {
                const events::LoadedEventLog read = events::LoadEventLog(path);
                // A problem reported by the loader settles it, even if some rows were read.
                if (!read.problem.isEmpty())
                    return -1;
                for (const int variant : {0, 1})
                    if (read.rows == Rows(variant))
                        return variant;
                return -1;
            }};
}

} // namespace zrt::crashsave
