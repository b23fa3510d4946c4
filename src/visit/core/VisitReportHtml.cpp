/*
 * Builds the visit report as one HTML string for a QTextDocument to lay out. ReportHtml fixes the
 * order of the sections and passes each builder the part of the content it needs; most builders
 * collect rows and wrap them with Table. Plain text is escaped where it enters the markup, while
 * Table and the joins in ReportHtml take finished markup as it is. Settings, Done and Events
 * return a sentence when they have nothing to put in a table.
 */
#include "visit/core/VisitReportHtml.h"

#include "config/core/ParametersValues.h"
#include "visit/core/VisitJson.h"

#include <QFileInfo>

namespace zrt::visit {

namespace {

// Texts from the user, the controller and the files pass through here, so that "<" or "&" in a
// site's name prints as itself instead of being read as markup.
QString E(const QString& text) {
    return text.toHtmlEscaped();
}

QString Section(const QString& title) {
    return QStringLiteral("<h3>") + E(title) + QStringLiteral("</h3>");
}

// Escapes both texts itself, so callers pass them plain; text escaped beforehand would print its
// entities.
QString Row(const QString& label, const QString& value) {
    return QStringLiteral("<tr><td width=\"35%\"><b>") + E(label) +
           QStringLiteral("</b></td><td>") + E(value) + QStringLiteral("</td></tr>");
}

// The rows are finished markup and go in unescaped, so the caller must have escaped the texts
// inside them.
QString Table(const QString& rows) {
    return QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\" "
                          "border=\"1\" style=\"border-collapse:collapse\">") +
           rows + QStringLiteral("</table>");
}

QString Header(const ReportContent& c) {
    QString html = QStringLiteral("<table width=\"100%\"><tr>");
    // Without a logo file on disk the cell is left out and the name has the row to itself. The
    // source "logo" is no path but the name under which ReportDocument registers the image.
    if (!c.company.logo.isEmpty() && QFileInfo(c.company.logo).isFile())
        html += QStringLiteral("<td width=\"25%\"><img src=\"logo\" height=\"60\"></td>");
    // Escaping comes first and the line breaks after it; the other way round the break tags would
    // be escaped too and print as text.
    html += QStringLiteral("<td><b>") + E(c.company.name) + QStringLiteral("</b><br>") +
            E(c.company.address).replace(u'\n', QStringLiteral("<br>")) +
            QStringLiteral("</td></tr></table>");
    return html + QStringLiteral("<h2 align=\"center\">") + E(QString::fromUtf8(ReportTitle)) +
           QStringLiteral("</h2>");
}

QString Visit(const VisitReading& r) {
    return Table(Row(QStringLiteral("Техник"), r.technician) +
                 Row(QStringLiteral("Обект"), r.site) +
                 Row(QStringLiteral("Дата и час на посещението"),
                     r.started.toString(QStringLiteral("yyyy-MM-dd HH:mm"))) +
                 Row(QStringLiteral("Модел"), r.controller.model) +
                 Row(QStringLiteral("Версия"), r.controller.version) +
                 Row(QStringLiteral("Дата Прозв."), r.controller.productionDate) +
                 Row(QStringLiteral("ОТК"), QString::number(r.controller.qcMark)));
}

QString Findings(const std::vector<Finding>& findings) {
    QString rows = QStringLiteral("<tr><th width=\"20%\">Състояние</th><th>Причина</th></tr>");
    for (const Finding& finding : findings)
        rows += QStringLiteral("<tr><td><b>") + E(StateWord(finding.state)) +
                QStringLiteral("</b></td><td>") + E(finding.reason) + QStringLiteral("</td></tr>");
    return Table(rows);
}

// Parameters and functions add their rows independently, so a part that was not read leaves its
// rows out, and the sentence at the end appears when neither gave one.
QString Settings(const VisitReading& r) {
    QString rows;
    if (r.parameters) {
        const config::ParametersEntries& p = r.parameters->entries;
        rows += Row(QString::fromUtf8(config::DoorOpenTimeCaption), p.doorOpenTime) +
                Row(QString::fromUtf8(config::BuzzerTimeCaption), p.buzzerTime) +
                Row(QString::fromUtf8(config::RelockTimeCaption), p.relockTime) +
                Row(QString::fromUtf8(config::UnlockButtonCaption),
                    p.unlockButton ? QStringLiteral("да") : QStringLiteral("не")) +
                Row(QString::fromUtf8(config::KeyPositionCaption), KeyPositionText(*r.parameters));
        QStringList recorded;
        // Event k is bit k - 1 of the mask: with events = 5, bits 0 and 2 are set and the row
        // reads "1, 3".
        for (int k = 1; k <= config::EventCount; ++k)
            if (p.events & (1u << (k - 1)))
                recorded << QString::number(k);
        rows +=
            Row(QString::fromUtf8(config::EventsCaption),
                recorded.isEmpty() ? QStringLiteral("няма") : recorded.join(QStringLiteral(", ")));
    }
    // Functions that were read but are all off still get a row saying so, which tells them apart
    // from functions that were not read.
    if (r.functions) {
        const QStringList on = FunctionsOn(*r.functions);
        rows += Row(QStringLiteral("Включени функции"),
                    on.isEmpty() ? QStringLiteral("няма") : on.join(QStringLiteral("; ")));
    }
    return rows.isEmpty() ? QStringLiteral("<p>Настройките не са прочетени.</p>") : Table(rows);
}

QString Done(const std::vector<DoneItem>& done) {
    if (done.empty())
        return QStringLiteral("<p>Нищо не е записвано в контролера.</p>");
    QString rows;
    for (const DoneItem& item : done)
        rows += Row(item.when.toString(QStringLiteral("HH:mm:ss")), item.text);
    return Table(rows);
}

// No events reading and an empty row list give the same sentence, so a visit that read just the
// event pointer also ends here.
QString Events(const VisitReading& r) {
    if (!r.events || r.events->last.empty())
        return QStringLiteral("<p>Няма прочетени събития.</p>");
    QString rows = QStringLiteral("<tr><th>Ном.</th><th>Време</th><th>Събитие</th>"
                                  "<th>Кл. Идент.</th><th>Име</th></tr>");
    for (const events::EventRow& row : r.events->last)
        rows +=
            QStringLiteral("<tr><td>") + E(row[events::ColumnNumber]) +
            QStringLiteral("</td><td>") + E(row[events::ColumnTime]) + QStringLiteral("</td><td>") +
            E(row[events::ColumnEvent]) + QStringLiteral("</td><td>") + E(row[events::ColumnKey]) +
            QStringLiteral("</td><td>") + E(row[events::ColumnName]) + QStringLiteral("</td></tr>");
    return Table(rows);
}

QString Signatures() {
    return QStringLiteral("<br><br><table width=\"100%\"><tr>"
                          "<td width=\"50%\">Техник: ____________________</td>"
                          "<td width=\"50%\">Клиент: ____________________</td>"
                          "</tr></table>");
}

} // namespace

QString ReportHtml(const ReportContent& c) {
    QString html = QStringLiteral("<html><body style=\"font-size:9pt\">") + Header(c) +
                   Section(QStringLiteral("Посещение и контролер")) + Visit(c.reading) +
                   Section(QStringLiteral("Констатации")) + Findings(c.findings) +
                   Section(QStringLiteral("Настройки")) + Settings(c.reading) +
                   Section(QStringLiteral("Извършено при посещението")) + Done(c.done) +
                   Section(QStringLiteral("Последни събития")) + Events(c.reading) +
                   Section(QStringLiteral("Бележки"));
    // The notes bypass Row because their line breaks have to become tags after escaping. With no
    // notes a non-breaking space fills the cell, and its height of 60 leaves an empty box on the
    // page.
    html += Table(QStringLiteral("<tr><td height=\"60\">") +
                  (c.notes.isEmpty() ? QStringLiteral("&nbsp;")
                                     : E(c.notes).replace(u'\n', QStringLiteral("<br>"))) +
                  QStringLiteral("</td></tr>"));
    return html + Signatures() + QStringLiteral("</body></html>");
}

} // namespace zrt::visit
