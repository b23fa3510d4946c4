/*
 * Reads the maintenance criteria and counters in one chain and prints them as two groups. Printing
 * starts only after the chain reports everything read, so a failed read gives no partial output.
 * Both groups are stretches of the chain's one flat list of field texts, and a small table says
 * where each begins and which rows the settings show. Text output drops the hidden rows, while
 * JSON keeps them with a flag.
 */
#include "cli/Commands.h"

#include "cli/ChainRunner.h"
#include "cli/ControllerSession.h"
#include "cli/MachineTime.h"
#include "config/core/MaintenanceChain.h"
#include "settings/Derivations.h"

#include <QJsonArray>

namespace zrt::cli {

namespace {

// A number as a number, a service date as ISO 8601 ("2019-04-15", not the window's 2019-4-15).
QJsonValue Typed(const QString& text) {
    // "120" becomes the number 120; "2019-4-15" is no integer and becomes "2019-04-15"; other text
    // passes through IsoDate unchanged.
    bool whole = false;
    const qlonglong number = text.toLongLong(&whole);
    return whole ? QJsonValue(number) : QJsonValue(IsoDate(text));
}

// first is an index into the chain's whole field list, while captions and shown are indexed by the
// row within the group and so need at least count entries.
struct Group {
    const char* title;
    int first;
    int count;
    const char* const* captions;
    QList<bool> shown;
};

} // namespace

ExitStatus RunMaintenance(const CommandContext& context) {
    ControllerSession session;
    if (const ExitStatus status = context.OpenSession(session); status != ExitOk)
        return status;
    config::MaintenanceChain chain(session.Link(), session.LinkGuard());
    ChainRunner runner(session);
    if (!runner.Read([&chain] { chain.ReadAll(); }, [&chain] { return chain.AllRead(); }))
        return context.Fail(ExitNoAnswer,
                            QStringLiteral("Критериите и броячите не се прочетоха: ") +
                                runner.Problem());

    const settings::ActiveSettings& active = session.Active();
    const Group groups[] = {
        {"Критерии за Профилактика", config::CriterionField(1), config::CriteriaCount,
         config::CriterionCaptions.data(),
         settings::MaintenanceRowsShown(active.Profilactic, active.CriteriaFlags,
                                        config::CriteriaCount)},
        {"Броячи", config::CounterField(1), config::CountersCount, config::CounterCaptions.data(),
         settings::MaintenanceRowsShown(active.Profilactic, active.CounterFlags,
                                        config::CountersCount)},
    };
    QJsonObject result;
    for (const Group& group : groups) {
        QJsonArray rows;
        if (!context.json)
            context.Print(QString::fromUtf8(group.title) + u':');
        for (int row = 0; row < group.count; ++row) {
            const QString caption = QString::fromUtf8(group.captions[row]).trimmed();
            const QString text = chain.FieldTexts()[static_cast<std::size_t>(group.first + row)];
            rows.append(QJsonObject{{"row", row + 1},
                                    {"caption", caption},
                                    {"value", Typed(text)},
                                    {"shown", group.shown.at(row)}});
            if (!context.json && group.shown.at(row))
                context.Print(QStringLiteral("  ") + caption + QStringLiteral(": ") + text);
        }
        // The group is told by its position: the criteria must start at field 0, or their rows
        // would be stored as counters.
        result.insert(group.first == 0 ? QStringLiteral("criteria") : QStringLiteral("counters"),
                      rows);
    }
    if (context.json)
        context.PrintJson(result);
    return ExitOk;
}

} // namespace zrt::cli
