// zrt fleet: every controller of the event archive and what it needs, the most urgent first, for
// a service company's office or its own scripts.
#include "cli/Commands.h"

#include "archive/EventArchive.h"
#include "archive/FleetQuery.h"
#include "archive/FleetText.h"
#include "cli/ArchiveOption.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zrt::cli {

namespace {

// An unknown number becomes JSON null, so the key is present in every object and a script can tell
// "unknown" from 0.
QJsonValue OptionalNumber(const std::optional<qint64>& number) {
    return number ? QJsonValue(*number) : QJsonValue();
}

// Null for an empty text, for the same reason as in OptionalNumber.
QJsonValue OptionalText(const QString& text) {
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

// Adds three flat keys built from the name: "battery" gives batteryDue, batteryDaysLeft and
// batteryState. The state is written only for a known service; otherwise it is null, whatever
// service.state holds.
void InsertService(QJsonObject& object, const QString& name, const archive::ServiceDue& service) {
    object.insert(name + QStringLiteral("Due"), service.due.isValid()
                                                    ? QJsonValue(service.due.toString(Qt::ISODate))
                                                    : QJsonValue());
    object.insert(name + QStringLiteral("DaysLeft"), OptionalNumber(service.daysLeft));
    object.insert(name + QStringLiteral("State"),
                  service.known ? QJsonValue(archive::FleetStateName(service.state))
                                : QJsonValue());
}

// One controller as a flat object. Times are in ISO form here, unlike the local form of
// PrintTable, and the state appears twice: its name and the word that the table shows.
QJsonObject JsonOf(const archive::FleetRow& row) {
    QJsonObject object{{"site", row.site},
                       {"model", row.controller.model},
                       {"version", row.controller.version},
                       {"productionDate", row.controller.productionDate},
                       {"qcMark", row.controller.qcMark},
                       {"state", archive::FleetStateName(row.state)},
                       {"stateText", archive::FleetStateWord(row.state)},
                       {"lastDownload", OptionalText(archive::IsoTimeText(row.lastDownload))},
                       {"daysSinceDownload", OptionalNumber(row.daysSinceDownload)},
                       {"lastVisit", OptionalText(archive::IsoTimeText(row.lastVisit))},
                       {"technician", row.technician},
                       {"problems", QJsonArray::fromStringList(row.problems)},
                       {"eventsLast7Days", row.recentEvents}};
    InsertService(object, QStringLiteral("battery"), row.battery);
    InsertService(object, QStringLiteral("maintenance"), row.maintenance);
    return object;
}

// Columns padded to their widest cell, the problems last since they run long.
void PrintTable(const CommandContext& context, const std::vector<archive::FleetRow>& rows) {
    // The captions are the first line, so they count towards the column widths. Their order must
    // match the cells built below, ten in each, because the widths are sized from this line and
    // indexed by the columns of every other.
    std::vector<QStringList> lines{{QStringLiteral("Състояние"), QStringLiteral("Обект"),
                                    QStringLiteral("Контролер"), QStringLiteral("Последно сваляне"),
                                    QStringLiteral("Без сваляне"),
                                    QStringLiteral("Последен преглед"),
                                    QStringLiteral("Акумулатор"), QStringLiteral("Профилактика"),
                                    QStringLiteral("Събития 7 дни"), QStringLiteral("Проблеми")}};
    for (const archive::FleetRow& row : rows)
        lines.push_back({archive::FleetStateWord(row.state), row.site,
                         row.controller.model + u'-' + row.controller.version,
                         archive::LocalTimeText(row.lastDownload), archive::SinceDownloadText(row),
                         archive::LocalTimeText(row.lastVisit), archive::ServiceText(row.battery),
                         archive::ServiceText(row.maintenance), QString::number(row.recentEvents),
                         row.problems.isEmpty() ? QStringLiteral("няма")
                                                : row.problems.join(QStringLiteral("; "))});
    // Found in a pass of its own, since no line can be padded before all are known. The caption
    // "Обект" sets 5; a site name of 12 characters raises it to 12, and the cells are then padded
    // to 14.
    std::vector<qsizetype> widths(lines.front().size(), 0);
    for (const QStringList& line : lines)
        for (qsizetype column = 0; column < line.size(); ++column)
            widths[column] = std::max(widths[column], line[column].size());
    for (const QStringList& line : lines) {
        QString text;
        // The last column is left unpadded, so that long problem texts do not fill the other lines
        // with trailing blanks.
        for (qsizetype column = 0; column < line.size(); ++column)
            text += column + 1 == line.size() ? line[column]
                                              : line[column].leftJustified(widths[column] + 2);
        context.Print(text);
    }
    // Printed below the captions, which appear for an empty archive too; the JSON and CSV forms do
    // not carry this sentence.
    if (rows.empty())
        context.Print(QStringLiteral("Архивът няма контролери."));
}

} // namespace

// Picks the two options by name from ArchiveOptions. If either is renamed there, it silently drops
// out of this list while RunFleet still asks for the old name.
QList<QCommandLineOption> FleetOptions() {
    // The archive's own --archive and --csv, worded once.
    QList<QCommandLineOption> options;
    for (const QCommandLineOption& option : ArchiveOptions()) {
        if (option.names().contains(QStringLiteral("archive")) ||
            option.names().contains(QStringLiteral("csv")))
            options << option;
    }
    return options;
}

// Checks the whole command line before it opens the archive, then asks for all rows once and
// prints them in one of three forms.
ExitStatus RunFleet(const CommandContext& context) {
    const QCommandLineParser& parser = context.parser;
    // The first positional argument is the command's own name, so "zrt fleet abc" leaves "abc" and
    // is refused. On a shorter list mid(1) gives an empty one.
    if (!parser.positionalArguments().mid(1).isEmpty())
        return context.Fail(ExitBadCommandLine,
                            QStringLiteral("Употреба: zrt fleet [--archive АДРЕС] [--json|--csv] "
                                           "(zrt fleet --help)."));
    // Both would write to the same standard output.
    if (context.json && parser.isSet("csv"))
        return context.Fail(
            ExitBadCommandLine,
            QStringLiteral("--json и --csv не могат да се задават заедно: изберете едното."));
    if (const auto problem = ArchiveUrlProblem(parser))
        return context.Fail(ExitBadCommandLine, *problem);
    archive::EventArchive archive;
    QString error;
    if (!archive.Open(ArchiveUrl(parser), &error))
        return context.Fail(ExitFileError, error);
    // One moment is used for all rows, so their day counts agree with each other. No value means a
    // failure, with its text in error; an empty list is a valid answer.
    const auto rows = archive::FleetQuery(archive).Rows(QDateTime::currentDateTime(), &error);
    if (!rows)
        return context.Fail(ExitFileError, error);
    if (context.json) {
        // One object to a line, with no enclosing array, so an empty archive prints nothing.
        for (const archive::FleetRow& row : *rows)
            context.PrintJsonLine(JsonOf(row));
    } else if (parser.isSet("csv")) {
        // Takes off the last byte, whatever it is, so this relies on FleetCsv never being empty
        // and on its ending with a one-byte line end that the printed text does not need.
        const QByteArray csv = archive::FleetCsv(*rows);
        context.Print(QString::fromUtf8(csv.chopped(1)));
    } else {
        PrintTable(context, *rows);
    }
    // The status says only that the report was made; a controller in an urgent state does not
    // change it, so a script has to look at the rows.
    return ExitOk;
}

} // namespace zrt::cli
