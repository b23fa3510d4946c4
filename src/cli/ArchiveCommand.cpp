// zrt archive query|sites|push|import: the event archive from scripts, without a controller.
#include "cli/Commands.h"

#include "archive/ArchiveDates.h"
#include "archive/EventArchive.h"
#include "cli/ArchiveJournalCommands.h"
#include "cli/ArchiveOption.h"
#include "cli/EventOutput.h"
#include "cli/MachineTime.h"
#include "events/core/ArchiveResultsModel.h"

#include <QJsonArray>

namespace zrt::cli {

namespace {

// The captions stand in the order in which Fields lists its values. The two lists are matched by
// position alone, twelve entries each, so a column added, dropped or moved here needs the same
// change there, or every later value lands under the wrong caption.
const QStringList CsvColumns{
    QStringLiteral("Време"),  QStringLiteral("Обект"),         QStringLiteral("Модел"),
    QStringLiteral("Версия"), QStringLiteral("Дата Прозв."),   QStringLiteral("ОТК"),
    QStringLiteral("Адрес"),  QStringLiteral("Код"),           QStringLiteral("Кл. Идент."),
    QStringLiteral("Име"),    QStringLiteral("Събитие група"), QStringLiteral("Събитие")};

// Each field goes through CsvField before the join, so quoting is settled field by field and the
// commas added here only separate. Header lines and data lines both come through here and so
// follow the same rules.
QString CsvLine(const QStringList& fields) {
    QStringList quoted;
    for (const QString& field : fields)
        quoted << CsvField(field);
    return quoted.join(u',');
}

// The first column is not always a time: an event with an empty occurredAt gets the words of
// ArchivedTimeText there, while the others get an ISO time with an offset. A script that parses
// the column has to expect both.
QStringList Fields(const archive::ArchiveRow& row) {
    const archive::ArchivedEvent& event = row.event;
    return {event.occurredAt.isEmpty() ? events::ArchivedTimeText(event)
                                       : IsoWithOffset(event.occurredAt),
            row.site,
            row.controller.model,
            row.controller.version,
            IsoDate(row.controller.productionDate),
            QString::number(row.controller.qcMark),
            QString::number(event.address),
            QString::number(event.code),
            QString::number(event.keyNumber),
            event.holder,
            event.group,
            event.event};
}

// The JSON form of the row Fields gives for CSV. Address, code, key and qcMark stay numbers here,
// while CSV turns them into text.
QJsonObject JsonOf(const archive::ArchiveRow& row) {
    const archive::ArchivedEvent& event = row.event;
    QJsonObject object{{"site", row.site},
                       {"model", row.controller.model},
                       {"version", row.controller.version},
                       {"productionDate", IsoDate(row.controller.productionDate)},
                       {"qcMark", row.controller.qcMark},
                       {"address", event.address},
                       {"code", event.code},
                       {"key", event.keyNumber},
                       {"holder", event.holder},
                       {"group", event.group},
                       {"event", event.event}};
    // An object holds either "time" or "recordNumber", never both, so a reader can tell an event
    // without a time by the key that is there and need not parse the text.
    if (event.occurredAt.isEmpty())
        object.insert("recordNumber", event.RecordNumber());
    else
        object.insert("time", IsoWithOffset(event.occurredAt));
    return object;
}

// Returns the problem in words, so nullopt means success. The filter is filled step by step and
// may be half set when a problem comes back; the caller must then drop it, as RunArchive does by
// ending the command.
std::optional<QString> ReadFilter(const QCommandLineParser& parser,
                                  archive::ArchiveFilter* filter) {
    if (parser.isSet("key") && parser.isSet("holder"))
        return QStringLiteral("--key и --holder не могат да се задават заедно: изберете едното.");
    filter->site = parser.value("site").trimmed();
    filter->holder = parser.value("holder");
    filter->group = parser.value("group").trimmed();
    // isSet decides here, not the value, because 0 is a key number one can ask for. toInt gives 0
    // for bad text too, so ok is tested first: " 17 " is trimmed to 17, while "12a", "70000" and
    // an empty value are refused.
    if (parser.isSet("key")) {
        bool ok = false;
        const int key = parser.value("key").trimmed().toInt(&ok);
        if (!ok || key < 0 || key > 65535)
            return QStringLiteral("--key трябва да е номер на ключ от 0 до 65535, а е „%1“.")
                .arg(parser.value("key"));
        filter->keyNumber = key;
    }
    // Both ends of the period take the same steps; the bound tells ParseQueryDate which end a
    // month without a day stands for. With 2026-02, --from becomes 2026-02-01 and --to becomes
    // 2026-02-28. The pointer in each tuple leads into the filter, so an end that is not given
    // keeps its invalid date.
    for (const auto& [name, bound, date] :
         {std::tuple{"from", archive::DateBound::From, &filter->from},
          std::tuple{"to", archive::DateBound::To, &filter->to}}) {
        if (!parser.isSet(name))
            continue;
        const std::optional<QDate> day = archive::ParseQueryDate(parser.value(name), bound);
        if (!day)
            return QStringLiteral("--%1: %2.")
                .arg(QString::fromLatin1(name), archive::BadDateMessage(parser.value(name)));
        *date = *day;
    }
    // The order is checked only when both ends are given, since an end left out is an invalid date
    // and means no limit on that side. Equal dates pass and ask for a single day. --from 2026-03
    // with --to 2026-02 compares 1 March with 28 February and is refused, and the message quotes
    // what was typed.
    if (filter->from.isValid() && filter->to.isValid() && filter->from > filter->to)
        return QStringLiteral("--from %1 е след --to %2: задайте по-ранната дата с --from.")
            .arg(parser.value("from"), parser.value("to"));
    return std::nullopt;
}

// Prints each row as ForEachEvent hands it over and gathers nothing, so a long result needs no
// list in memory here. The price is that a read which fails midway has already printed its first
// rows; only the exit status and the error tell that the output is cut short.
ExitStatus Query(const CommandContext& context, archive::EventArchive& archive,
                 const archive::ArchiveFilter& filter) {
    // The header goes out before the first row is read, so a query that finds nothing still gives
    // a CSV with its header line. RunArchive has already refused --csv together with --json, so
    // the header cannot end up in front of JSON lines.
    const bool csv = context.parser.isSet("csv");
    if (csv)
        context.Print(CsvLine(CsvColumns));
    QString error;
    const bool done = archive.ForEachEvent(
        filter,
        [&](const archive::ArchiveRow& row) {
            // The text form gives all eight values to one arg call on purpose: with chained calls
            // a "%2" inside a site or holder name would itself be replaced by the next value.
            if (context.json)
                context.PrintJsonLine(JsonOf(row));
            else if (csv)
                context.Print(CsvLine(Fields(row)));
            else
                context.Print(
                    QStringLiteral("%1  %2  %3-%4  ключ %5  %6  %7: %8")
                        .arg(events::ArchivedTimeText(row.event), row.site, row.controller.model,
                             row.controller.version, QString::number(row.event.keyNumber),
                             row.event.holder.isEmpty() ? QStringLiteral("-") : row.event.holder,
                             row.event.group, row.event.event));
            return true;
        },
        &error);
    if (!done)
        return context.Fail(ExitFileError, error);
    return ExitOk;
}

// The whole summary is read before anything is printed, so unlike Query a failure leaves no
// partial output, not even a CSV header.
ExitStatus Sites(const CommandContext& context, archive::EventArchive& archive) {
    QString error;
    const auto sites = archive.Sites(&error);
    if (!sites)
        return context.Fail(ExitFileError, error);
    const bool csv = context.parser.isSet("csv");
    // JSON is gathered here and printed after the loop as one object, so an archive without sites
    // still gives a valid answer with an empty "sites" list. CSV and text are printed site by
    // site.
    QJsonArray list;
    if (csv)
        context.Print(CsvLine({QStringLiteral("Обект"), QStringLiteral("Контролери"),
                               QStringLiteral("Събития"), QStringLiteral("Първо"),
                               QStringLiteral("Последно")}));
    for (const archive::SiteSummary& site : *sites) {
        if (context.json)
            list.append(QJsonObject{{"site", site.name},
                                    {"controllers", site.controllers},
                                    {"events", site.events},
                                    {"first", IsoWithOffset(site.first)},
                                    {"last", IsoWithOffset(site.last)}});
        else if (csv)
            context.Print(
                CsvLine({site.name, QString::number(site.controllers), QString::number(site.events),
                         IsoWithOffset(site.first), IsoWithOffset(site.last)}));
        else
            context.Print(QStringLiteral("%1  контролери %2  събития %3  %4 – %5")
                              .arg(site.name, QString::number(site.controllers),
                                   QString::number(site.events), site.first, site.last));
    }
    if (context.json)
        context.PrintJson(QJsonObject{{"sites", list}});
    return ExitOk;
}

} // namespace

// One list serves the subcommands, and each reads from it what it needs: --site narrows a query
// but names the site to store under in an import. The names are looked up as plain strings
// elsewhere, so a renamed option must be renamed at each lookup too; QCommandLineParser answers an
// unknown name with an empty value and a warning, not with a build error.
QList<QCommandLineOption> ArchiveOptions() {
    return {
        {"archive",
         QStringLiteral("Адресът на архива на събитията: sqlite:ПЪТ или "
                        "postgresql://потребител@сървър/база (паролата се пази в ~/.pgpass, не "
                        "в адреса); по подразбиране Archive.sqlite в папката с данни."),
         QStringLiteral("АДРЕС")},
        {"site", QStringLiteral("Само този обект."), QStringLiteral("ИМЕ")},
        {"key", QStringLiteral("Само този номер на ключ."), QStringLiteral("N")},
        {"holder",
         QStringLiteral("Само притежателите, в чието име се среща този текст: „Иван“ намира "
                        "„Иван Петров“ (малки и главни букви и излишни интервали не са от "
                        "значение)."),
         QStringLiteral("ИМЕ")},
        {"from",
         QStringLiteral("От този ден нататък: ГГГГ-ММ-ДД, или ГГГГ-ММ за първия ден на месеца."),
         QStringLiteral("ДАТА")},
        {"to",
         QStringLiteral("До този ден включително: ГГГГ-ММ-ДД, или ГГГГ-ММ за последния ден на "
                        "месеца."),
         QStringLiteral("ДАТА")},
        {"group", QStringLiteral("Само събитията от тази група, с името ѝ от таблицата („Врата“)."),
         QStringLiteral("Г")},
        {"csv", QStringLiteral(
                    "Извежда резултата като CSV (UTF-8, с един заглавен ред) вместо като текст.")},
        {"controller",
         QStringLiteral("import: моделът и версията на контролера, от който са записите "
                        "(B200-0300)."),
         QStringLiteral("МОДЕЛ-ВЕРСИЯ")},
        {"production-date", QStringLiteral("import: датата на производство на контролера."),
         QStringLiteral("ГГГГ-ММ-ДД")},
        {"qc", QStringLiteral("import: знакът на ОТК на контролера."), QStringLiteral("N")},
    };
}

// Sorts out the subcommand and refuses a bad command line before any archive is opened.
// setup-roles leaves first because it checks its own arguments; push and import leave after the
// checks they share with query and sites.
ExitStatus RunArchive(const CommandContext& context) {
    const QCommandLineParser& parser = context.parser;
    const QStringList positional = parser.positionalArguments();
    // Argument 0 is the word "archive" itself. value(1) gives an empty string when nothing follows
    // it, which matches no subcommand and so ends in the usage message.
    const QString what = positional.value(1);
    if (what == "setup-roles")
        return RunArchiveRoles(context);
    // import is the one subcommand with a third argument, the file. "archive import" alone fails
    // this test, and since import is not among the words allowed with two arguments, it gets the
    // usage message as well.
    const bool import = what == "import" && positional.size() == 3;
    if (!import &&
        (positional.size() != 2 || (what != "query" && what != "sites" && what != "push")))
        return context.Fail(
            ExitBadCommandLine,
            QStringLiteral(
                "Употреба: zrt archive query|sites|push|import ФАЙЛ (zrt archive --help)."));
    if (context.json && parser.isSet("csv"))
        return context.Fail(
            ExitBadCommandLine,
            QStringLiteral("--json и --csv не могат да се задават заедно: изберете едното."));
    if (const auto problem = ArchiveUrlProblem(parser))
        return context.Fail(ExitBadCommandLine, *problem);
    if (what == "push")
        return RunArchivePush(context);
    if (import)
        return RunArchiveImport(context);
    archive::ArchiveFilter filter;
    // The filter is read before the archive is opened, so a mistyped date or key is reported
    // without touching a file or a server.
    if (what == "query") {
        if (const auto problem = ReadFilter(parser, &filter))
            return context.Fail(ExitBadCommandLine, *problem);
    }
    archive::EventArchive archive;
    QString error;
    if (!archive.Open(ArchiveUrl(parser), &error))
        return context.Fail(ExitFileError, error);
    return what == "query" ? Query(context, archive, filter) : Sites(context, archive);
}

} // namespace zrt::cli
