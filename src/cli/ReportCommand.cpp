/*
 * Runs a whole visit reading of the controller, derives findings from it and passes them to the
 * PDF, the archive and the printed output. The options, the archive and the names are dealt with
 * before the session is opened, so a mistake there costs no reading. A visit that breaks off is
 * stopped with the runner's problem, and what it has read still goes through the same steps. A
 * filing problem or an incomplete reading is reported only after the findings are printed.
 */
#include "cli/Commands.h"

#include "archive/EventArchive.h"
#include "cli/ArchiveOption.h"
#include "cli/ChainRunner.h"
#include "cli/ControllerSession.h"
#include "cli/UsersLookup.h"
#include "visit/core/CompanyDetails.h"
#include "visit/core/FindingsFiling.h"
#include "visit/core/HeadlessVisit.h"
#include "visit/core/VisitJson.h"
#include "visit/report/VisitReportPdf.h"

namespace zrt::cli {

namespace {

constexpr int DefaultLastEvents = 20;
constexpr int MostLastEvents = 10002;

std::optional<int> LastEventsOption(const QCommandLineParser& parser) {
    // An absent option gives the default, while an empty result means a bad value. 0 is accepted;
    // -1 and 10003 are not.
    if (!parser.isSet("events"))
        return DefaultLastEvents;
    bool ok = false;
    const int count = parser.value("events").trimmed().toInt(&ok);
    if (!ok || count < 0 || count > MostLastEvents)
        return std::nullopt;
    return count;
}

void PrintFindings(const CommandContext& context, const visit::VisitReading& reading,
                   const std::vector<visit::Finding>& findings) {
    context.Print(QStringLiteral("%1 %2, %3")
                      .arg(visit::ModelCode(reading.controller), reading.site,
                           visit::IsoTime(reading.started)));
    for (const visit::Finding& finding : findings)
        context.Print(visit::StateWord(finding.state) + QStringLiteral(": ") + finding.reason);
}

} // namespace

QList<QCommandLineOption> ReportOptions() {
    return {
        {"site",
         QStringLiteral("Обектът на посещението (по подразбиране името на активния профил)."),
         QStringLiteral("ОБЕКТ")},
        {"technician", QStringLiteral("Техникът, който прави посещението."), QStringLiteral("ИМЕ")},
        {"pdf", QStringLiteral("Записва отчета за посещението като PDF във ФАЙЛ."),
         QStringLiteral("ФАЙЛ")},
        {"events",
         QStringLiteral("Колко от последните събития влизат в отчета (по подразбиране 20)."),
         QStringLiteral("N")},
        {"notes", QStringLiteral("Бележки на техника за отчета."), QStringLiteral("ТЕКСТ")},
        {"archive",
         QStringLiteral("Записва констатациите и в архива, под контролера и обекта: sqlite:ПЪТ или "
                        "postgresql://потребител@хост/база; само --archive е Archive.sqlite в "
                        "папката с данните."),
         QStringLiteral("URL")},
        NamesFileOption(),
    };
}

ExitStatus RunReport(const CommandContext& context) {
    const std::optional<int> lastEvents = LastEventsOption(context.parser);
    if (!lastEvents)
        return context.Fail(ExitBadCommandLine,
                            QStringLiteral("--events трябва да е цяло число от 0 до %1, а е „%2“.")
                                .arg(MostLastEvents)
                                .arg(context.parser.value("events")));
    if (const auto problem = ArchiveUrlProblem(context.parser))
        return context.Fail(ExitBadCommandLine, *problem);
    // Stays unopened without --archive, and is handed to FileFindings in either case.
    archive::EventArchive archive;
    if (context.parser.isSet("archive")) {
        QString error;
        if (!archive.Open(ArchiveUrl(context.parser), &error))
            return context.Fail(ExitFileError, error);
    }
    keys::UsersList users;
    if (const ExitStatus status = LoadNamedUsers(context, users); status != ExitOk)
        return status;
    ControllerSession session;
    if (const ExitStatus status = context.OpenSession(session); status != ExitOk)
        return status;

    // The lambda holds users by reference; users is declared earlier and so outlives the visit.
    visit::HeadlessVisit visit(
        session.Link(), session.LinkGuard(), session.Active(),
        [&users](int key) { return users.FindUserName(key); }, *lastEvents);
    // The local object named visit does not hide the namespace here, because a name before :: is
    // looked up only among namespaces and types.
    visit::VisitReading base;
    // The identity comes from what the opened session already holds; a quality mark that is not a
    // number becomes 0.
    base.controller = {session.Model().model, session.Model().version, session.Date().date,
                       session.Date().qcMark.toInt()};
    base.site = SiteName(context.parser);
    base.technician = context.parser.value("technician");
    visit::VisitChain& chain = visit.Chain();
    ChainRunner runner(session);
    // A failed run does not end the command: the chain is stopped with the problem's text, and the
    // reading is used as far as it got.
    if (!runner.Run([&] { chain.Start(base); }, [&chain] { return chain.Finished(); }))
        chain.Stop(runner.Problem());

    // This refers into the chain inside visit, so visit must live until the last output is done.
    const visit::VisitReading& reading = chain.Reading();
    // The findings are judged by the date on which the visit started, so a run past midnight still
    // uses one date.
    const std::vector<visit::Finding> findings =
        visit::VisitFindings(reading, reading.started.date());
    // A run of zrt writes nothing to the controller: its part of what was done stays empty.
    const std::vector<visit::DoneItem> done;
    if (context.parser.isSet("pdf")) {
        QString error;
        const visit::ReportContent content{
            reading, findings, done,
            visit::LoadCompanyDetails(visit::CompanyFilePath(context.settingsFile)),
            context.parser.value("notes")};
        // A PDF that cannot be written ends the command before the findings are filed or printed.
        if (!visit::WriteReportPdf(content, context.parser.value("pdf"), &error))
            return context.Fail(ExitFileError, error);
    }
    // A value here is the text of a problem. It is held back until the findings are printed, so a
    // failed filing does not cost the user the result.
    const std::optional<QString> notFiled = visit::FileFindings(archive, reading, findings);
    if (context.json)
        context.PrintJson(visit::VisitJson(reading, findings, done));
    else
        PrintFindings(context, reading, findings);
    if (notFiled)
        return context.Fail(ExitFileError, *notFiled);
    // A single unread part is enough for the failing status, although the outputs are already
    // made; only the first reason is told. A filing problem has returned before this and so takes
    // precedence.
    if (!reading.notRead.empty())
        return context.Fail(ExitNoAnswer, QStringLiteral("Прегледът не прочете всичко: ") +
                                              reading.notRead.front().reason);
    return ExitOk;
}

} // namespace zrt::cli
