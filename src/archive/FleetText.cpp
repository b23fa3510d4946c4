/*
 * Turns fleet rows into text, both as phrases for a reader and as a CSV table. Missing values are
 * worded in the phrases, while the CSV mostly leaves their fields empty so that a column of dates
 * or numbers holds nothing else. The header and the row fields are separate lists matched by
 * position alone.
 */
#include "archive/FleetText.h"

#include "platform/CountPhrase.h"
#include "platform/CsvField.h"

#include "platform/IsoTime.h"

#include <cstdlib>

namespace zrt::archive {

namespace {

// An empty field keeps "unknown" apart from 0, which means today.
QString OptionalNumber(const std::optional<qint64>& number) {
    return number ? QString::number(*number) : QString();
}

QString DueDateText(const ServiceDue& service) {
    return service.due.isValid() ? service.due.toString(Qt::ISODate) : QString();
}

QString ServiceStateText(const ServiceDue& service) {
    // Without this check a service the visit had no finding on would show its default state, Ok,
    // as a fact.
    return service.known ? FleetStateWord(service.state) : QString();
}

QString CsvLine(const QStringList& fields) {
    QStringList quoted;
    for (const QString& field : fields)
        quoted << platform::CsvField(field);
    return quoted.join(u',') + u'\n';
}

} // namespace

QString IsoTimeText(const QDateTime& when) {
    return when.isValid() ? platform::IsoWithOffset(when.toLocalTime()) : QString();
}

QString LocalTimeText(const QDateTime& when) {
    return when.isValid() ? when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                          : QStringLiteral("няма");
}

// The checks go from least to most known: no finding, then a finding without a valid date, then a
// date. Only past the second check may daysLeft be read.
QString ServiceText(const ServiceDue& service) {
    if (!service.known)
        return QStringLiteral("няма данни");
    const QString word = FleetStateWord(service.state) + QStringLiteral(": ");
    if (!service.daysLeft)
        return word + QStringLiteral("датата в контролера не е валидна");
    const QString due = service.due.toString(Qt::ISODate);
    // The sign moves into the wording: -3 is negated and phrased as three days overdue.
    if (*service.daysLeft < 0)
        return word +
               QStringLiteral("%1, с %2")
                   .arg(due, platform::CountPhrase(-*service.daysLeft, platform::counted::Days));
    if (*service.daysLeft == 0)
        return word + QStringLiteral("%1, днес").arg(due);
    return word + QStringLiteral("%1, след %2")
                      .arg(due, platform::CountPhrase(*service.daysLeft, platform::counted::Days));
}

// Counts calendar days, not 24-hour spans, so a download late yesterday already reads as one day
// ago.
QString SinceDownloadText(const FleetRow& row) {
    if (!row.daysSinceDownload)
        return QStringLiteral("няма");
    if (*row.daysSinceDownload == 0)
        return QStringLiteral("днес");
    return QStringLiteral("преди ") +
           platform::CountPhrase(*row.daysSinceDownload, platform::counted::Days);
}

// Eighteen names in the order of FleetCsvFields; a column added or moved here must change there
// too. The last name spells out 7 days and has to follow RecentDays.
QStringList FleetCsvHeader() {
    return {QStringLiteral("Състояние"),
            QStringLiteral("Обект"),
            QStringLiteral("Модел"),
            QStringLiteral("Версия"),
            QStringLiteral("Дата Прозв."),
            QStringLiteral("ОТК"),
            QStringLiteral("Последно сваляне"),
            QStringLiteral("Дни без сваляне"),
            QStringLiteral("Последен преглед"),
            QStringLiteral("Техник"),
            QStringLiteral("Проблеми"),
            QStringLiteral("Акумулатор до"),
            QStringLiteral("Акумулатор дни"),
            QStringLiteral("Акумулатор състояние"),
            QStringLiteral("Профилактика до"),
            QStringLiteral("Профилактика дни"),
            QStringLiteral("Профилактика състояние"),
            QStringLiteral("Събития за 7 дни")};
}

QStringList FleetCsvFields(const FleetRow& row) {
    return {FleetStateWord(row.state),
            row.site,
            row.controller.model,
            row.controller.version,
            row.controller.productionDate,
            QString::number(row.controller.qcMark),
            IsoTimeText(row.lastDownload),
            OptionalNumber(row.daysSinceDownload),
            IsoTimeText(row.lastVisit),
            row.technician,
            row.problems.join(QStringLiteral("; ")),
            DueDateText(row.battery),
            OptionalNumber(row.battery.daysLeft),
            ServiceStateText(row.battery),
            DueDateText(row.maintenance),
            OptionalNumber(row.maintenance.daysLeft),
            ServiceStateText(row.maintenance),
            QString::number(row.recentEvents)};
}

// An empty fleet still gives the header line.
QByteArray FleetCsv(const std::vector<FleetRow>& rows) {
    QString text = CsvLine(FleetCsvHeader());
    for (const FleetRow& row : rows)
        text += CsvLine(FleetCsvFields(row));
    return text.toUtf8();
}

} // namespace zrt::archive
