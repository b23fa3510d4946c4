/*
 * Reads a controller's whole configuration into a list of settings and writes chosen ones back,
 * driving three chains over one session. Read runs the functions, parameters and maintenance
 * chains in turn and then translates their fields into values in catalogue order. Write sets the
 * planned values on top of what Read left in the chains, and a chain is written only if its status
 * then says Changed, functions before parameters. A completed Read on the same object must
 * therefore come before Write.
 */
#include "cli/ControllerConfig.h"

#include "cli/ChainRunner.h"
#include "cli/ConfigCatalog.h"
#include "cli/ControllerSession.h"
#include "config/core/MaintenanceValues.h"

#include <QJsonValue>

namespace zrt::cli {

namespace {

// The step counters at the end of each read chain. A read that changes nothing leaves the status
// as it was, so the counter is what tells that the chain has ended.
constexpr int FunctionsReadEnd = 4;
constexpr int ParametersReadEnd = 13;

// Text that is no whole number, an empty field included, stays a string instead of turning into 0,
// so it cannot pass for a real reading of 0.
QJsonValue Number(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? QJsonValue(value) : QJsonValue(text);
}

// A value that is no whole number would come out as 0, so callers must pass whole numbers only.
QString NumberText(const QJsonValue& value) {
    return QString::number(value.toInteger());
}

// One write chain run to its end; false with `error` when it did not end written. A write that
// the link cut short names every setting of the restore that the controller has, the one it may
// have, and those it has not: `before` were written by the chains run before it, `after` are
// those of the chains that were to follow.
bool WriteChain(ChainRunner& runner, const config::WindowChain& chain,
                const std::function<void()>& start, const std::function<bool()>& written,
                const QString& failed, const QStringList& before, const QStringList& after,
                QString* error) {
    // The end condition accepts a cut as well as success, since a write cut short may never reach
    // the written status. Run returning true is therefore not enough, and CutWrite is asked once
    // more.
    if (runner.Run(
            start, [&] { return written() || chain.CutWrite(); }, false) &&
        !chain.CutWrite())
        return true;
    // The chain knows only its own settings, so a copy of its cut is widened with those of the
    // other chain. If the parameters are cut after the functions were written, the functions go in
    // front of the written ones; if the functions are cut, the parameters join those not written.
    // Without a cut, the error still names what an earlier chain wrote.
    if (const std::optional<config::WriteCut>& cut = chain.CutWrite()) {
        config::WriteCut whole = *cut;
        whole.written = before + whole.written;
        whole.notWritten += after;
        *error = (QStringList{failed + runner.ExchangeProblem()} + config::WriteCutLines(whole))
                     .join(u'\n');
    } else {
        *error = failed + runner.Problem() +
                 (before.isEmpty()
                      ? QString()
                      : QStringLiteral("\n") + config::WriteCutLines({before, {}, {}}).join(u'\n'));
    }
    return false;
}

} // namespace

ControllerConfig::ControllerConfig(ControllerSession& session)
    : session_(session), positions_(session.Active().KeyPositions),
      functions_(session.Link(), session.LinkGuard()),
      parameters_(session.Link(), session.LinkGuard()),
      maintenance_(session.Link(), session.LinkGuard()) {
    // The session must be identified by now, since its active settings supply both the positions
    // and the used keys.
    parameters_.Open(positions_.Items(), session.Active().UsedKeys);
}

ExitStatus ControllerConfig::Read(ConfigSettings* settings, QString* error) {
    ChainRunner runner(session_);
    if (!runner.Read([this] { functions_.Read(); },
                     [this] {
                         // Both are needed: the counter says that the chain has ended, the status
                         // that it ended with a reading. On a second Read the status may still say
                         // Read from the first.
                         return functions_.ReadStep() == FunctionsReadEnd &&
                                functions_.Status() == config::CurrentSettingsStatus::Read;
                     })) {
        *error = QStringLiteral("Програмируемите функции не се прочетоха: ") + runner.Problem();
        return ExitNoAnswer;
    }
    if (!runner.Read([this] { parameters_.Read(); },
                     [this] {
                         return parameters_.ReadCounter() == ParametersReadEnd &&
                                parameters_.Status() == config::ParametersStatus::Read;
                     })) {
        *error = QStringLiteral("Параметрите не се прочетоха: ") + runner.Problem();
        return ExitNoAnswer;
    }
    if (!runner.Read([this] { maintenance_.ReadAll(); },
                     [this] { return maintenance_.AllRead(); })) {
        *error = QStringLiteral("Критериите за профилактика не се прочетоха: ") + runner.Problem();
        return ExitNoAnswer;
    }

    const config::ParametersEntries& entries = parameters_.Entries();
    // Cleared only after all three chains are read, so a failed read leaves the caller's list as
    // it was.
    settings->clear();
    // The last branch takes whatever the others leave, which today is the criteria, so a new sort
    // of id needs its own branch before it. The number is cut out of the id: function.21 gives 21
    // from section 1, maintenance.criterion.3 gives 3 from section 2.
    for (const SettingSpec& spec : SettingSpecs()) {
        QJsonValue value;
        if (spec.id.startsWith(QStringLiteral("function.")))
            value = functions_.Function(spec.id.section(u'.', 1).toInt());
        else if (spec.id == DoorOpenId)
            value = Number(entries.doorOpenTime);
        else if (spec.id == BuzzerId)
            value = Number(entries.buzzerTime);
        else if (spec.id == RelockId)
            value = Number(entries.relockTime);
        else if (spec.id == UnlockId)
            value = entries.unlockButton;
        else if (spec.id == KeyPositionId)
            value = entries.keyPosition >= 0 ? QJsonValue(entries.keyPosition)
                                             : QJsonValue(QJsonValue::Null);
        else if (spec.id.startsWith(QStringLiteral("event.")))
            value = (entries.events >> (spec.id.section(u'.', 1).toInt() - 1) & 1) != 0;
        else
            value =
                Number(maintenance_
                           .FieldTexts()[config::CriterionField(spec.id.section(u'.', 2).toInt())]);
        settings->push_back({spec.id, spec.caption, value});
    }
    return ExitOk;
}

ExitStatus ControllerConfig::Write(const std::vector<SettingDifference>& writes, QString* error) {
    // Null means that the plan leaves this setting alone; the chain then keeps the value it read,
    // which goes back with the others if the chain is written.
    const auto planned = [&](const QString& id) -> const QJsonValue* {
        for (const SettingDifference& write : writes) {
            if (write.id == id)
                return &write.file;
        }
        return nullptr;
    };
    ChainRunner runner(session_);

    // Both chains take their values before either writes, so that a parameters write that
    // would be refused stops the restore before the functions are written.
    for (int n = 0; n < FirstServiceRequestFunction; ++n) {
        if (const QJsonValue* value = planned(FunctionId(n)))
            functions_.SetFunction(n, value->toBool());
    }
    // Done only when the functions are to be written anyway. Clearing a request that was read as
    // set could itself turn the status to Changed and start a write that the plan does not
    // contain.
    if (functions_.Status() == config::CurrentSettingsStatus::Changed) {
        for (int n = FirstServiceRequestFunction; n < config::FunctionCount; ++n)
            functions_.SetFunction(n, false);
    }
    if (const QJsonValue* value = planned(DoorOpenId))
        parameters_.SetDoorOpenTime(NumberText(*value));
    if (const QJsonValue* value = planned(BuzzerId))
        parameters_.SetBuzzerTime(NumberText(*value));
    if (const QJsonValue* value = planned(RelockId))
        parameters_.SetRelockTime(NumberText(*value));
    if (const QJsonValue* value = planned(UnlockId))
        parameters_.SetUnlockButton(value->toBool());
    if (const QJsonValue* value = planned(KeyPositionId)) {
        // The plan has let it through: a position of the list, or one the technician forced.
        parameters_.AcceptKeyPosition(static_cast<std::uint8_t>(value->toInt()));
        parameters_.SetKeyPosition(value->toInt());
    }
    // Event ids count from 1 and the chain's indexes from 0: event.05 is index 4, the same bit
    // that Read takes by shifting events right by 4.
    for (int k = 1; k <= config::EventCount; ++k) {
        if (const QJsonValue* value = planned(EventId(k)))
            parameters_.SetEvent(k - 1, value->toBool());
    }
    const bool parametersChanged = parameters_.Status() == config::ParametersStatus::Changed;
    // A problem counts only if the parameters are to be written; entries left as read must not
    // stop a restore that changes functions alone.
    if (const QString problem = parameters_.EntriesProblem();
        parametersChanged && !problem.isEmpty()) {
        *error = QStringLiteral("Нищо не е записано: ") + problem;
        return ExitWriteFailed;
    }
    // Both flags and both lists are taken before the first write, because writing moves a chain's
    // status away from Changed, and the parameters' error must still be able to name the
    // functions.
    const bool functionsChanged = functions_.Status() == config::CurrentSettingsStatus::Changed;
    const QStringList functionsPlan =
        functionsChanged ? config::FunctionsChain::WriteSettings() : QStringList();
    const QStringList parametersPlan =
        parametersChanged ? config::ParametersChain::WriteSettings() : QStringList();
    if (functionsChanged &&
        !WriteChain(
            runner, functions_, [this] { functions_.Write(); },
            [this] { return functions_.Status() == config::CurrentSettingsStatus::Written; },
            QStringLiteral("Програмируемите функции не се записаха: "), {}, parametersPlan, error))
        return ExitWriteFailed;
    // Reached only when the functions were written or needed no write; in the second case
    // functionsPlan is empty and the error claims nothing for them.
    if (parametersChanged &&
        !WriteChain(
            runner, parameters_, [this] { parameters_.Write(); },
            [this] { return parameters_.Status() == config::ParametersStatus::Written; },
            QStringLiteral("Параметрите не се записаха: "), functionsPlan, {}, error))
        return ExitWriteFailed;
    return ExitOk;
}

} // namespace zrt::cli
