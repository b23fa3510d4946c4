/*
 * Reads the problem and reminder conditions through one chain and prints whether each is present.
 * Output starts only once the chain's status is Read, so a failed read ends with its message
 * alone. The JSON form holds the full numbered list and, beside it, the captions of just those
 * conditions that are present.
 */
#include "cli/Commands.h"

#include "cli/ChainRunner.h"
#include "cli/ControllerSession.h"
#include "config/core/ProblemRows.h"

#include <QJsonArray>

namespace zrt::cli {

ExitStatus RunProblems(const CommandContext& context) {
    ControllerSession session;
    if (const ExitStatus status = context.OpenSession(session); status != ExitOk)
        return status;
    config::ProblemsChain chain(session.Link(), session.LinkGuard());
    ChainRunner runner(session);
    if (!runner.Read([&chain] { chain.Read(); },
                     [&chain] { return chain.Status() == config::CurrentSettingsStatus::Read; }))
        return context.Fail(ExitNoAnswer,
                            QStringLiteral("Проблемите и напомнянията не се прочетоха: ") +
                                runner.Problem());
    if (context.json) {
        QJsonArray conditions;
        QJsonArray present;
        // Conditions are numbered from 1 and the rows from 0, so condition 1 takes its caption
        // from row 0 and the last number is ProblemCount itself.
        for (int n = 1; n <= config::ProblemCount; ++n) {
            const QString caption = QString::fromUtf8(config::ProblemRows[n - 1].caption).trimmed();
            conditions.append(
                QJsonObject{{"number", n}, {"caption", caption}, {"present", chain.Condition(n)}});
            if (chain.Condition(n))
                present.append(caption);
        }
        context.PrintJson(QJsonObject{{"conditions", conditions}, {"present", present}});
        return ExitOk;
    }
    for (int n = 1; n <= config::ProblemCount; ++n)
        context.Print(QString::fromUtf8(config::ProblemRows[n - 1].caption).trimmed() +
                      (chain.Condition(n) ? QStringLiteral(": да") : QStringLiteral(": не")));
    return ExitOk;
}

} // namespace zrt::cli
