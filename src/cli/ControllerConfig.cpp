#include "ControllerConfig.h"

#include "ControllerSession.h"
#include "FunctionRows.h"
#include "MaintenanceValues.h"

#include <QJsonValue>

namespace zrt::cli {

namespace {

constexpr std::chrono::milliseconds ReplyTimeout{5000};
constexpr int KeyPositionCount = 8;
// A read whose exchange failed (noise on the line) is run again, up to this many times in all.
constexpr int ReadAttempts = 3;
// The step counters at the end of each read chain. A read that changes nothing leaves the status
// as it was, so the counter is what tells that the chain has ended.
constexpr int FunctionsReadEnd = 4;
constexpr int ParametersReadEnd = 13;
constexpr int MaintenanceLastCounter = 63;

QString FunctionId(int n) {
    return QStringLiteral("function.%1").arg(n);
}

QString EventId(int k) {
    return QStringLiteral("event.%1").arg(k, 2, 10, QLatin1Char('0'));
}

QStringList KeyPositionItems() {
    QStringList items;
    for (int position = 1; position <= KeyPositionCount; ++position)
        items.append(QStringLiteral("Поз.%1").arg(position));
    return items;
}

// The parameter settings: id, caption as the window labels it, and how the entries hold it.
const QString DoorOpenId = QStringLiteral("parameters.doorOpenTime");
const QString BuzzerId = QStringLiteral("parameters.buzzerTime");
const QString RelockId = QStringLiteral("parameters.relockTime");
const QString UnlockId = QStringLiteral("parameters.unlockButton");
const QString KeyPositionId = QStringLiteral("parameters.keyPosition");

QJsonValue Number(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? QJsonValue(value) : QJsonValue(text);
}

QString NumberText(const QJsonValue& value) {
    return value.isDouble() ? QString::number(value.toInteger()) : value.toString();
}

void AddParameters(const config::ParametersEntries& entries, ConfigSettings& settings) {
    settings.push_back({DoorOpenId,
                        QStringLiteral("Максимално време за  отворена врата (5-1250 сек.)"),
                        Number(entries.doorOpenTime)});
    settings.push_back({BuzzerId, QStringLiteral("Време за свирене на Зумера (1 - 250 сек.)"),
                        Number(entries.buzzerTime)});
    settings.push_back({RelockId, QStringLiteral("Време за презаключване (1-250 сек.)"),
                        Number(entries.relockTime)});
    settings.push_back({UnlockId, QStringLiteral("Бутон Отключване"), entries.unlockButton});
    settings.push_back(
        {KeyPositionId, QStringLiteral("Позиция на ключовете"), entries.keyPosition + 1});
    for (int k = 1; k <= config::EventCount; ++k)
        settings.push_back(
            {EventId(k),
             QStringLiteral("Събития за Памет: Събитие %1").arg(k, 2, 10, QLatin1Char('0')),
             (entries.events >> (k - 1) & 1) != 0});
}

} // namespace

ControllerConfig::ControllerConfig(ControllerSession& session)
    : session_(session), functions_(session.Link(), session.LinkGuard()),
      parameters_(session.Link(), session.LinkGuard()),
      maintenance_(session.Link(), session.LinkGuard()) {
    parameters_.Open(KeyPositionItems(), 0);
}

bool ControllerConfig::RunChain(const std::function<void()>& start,
                                const std::function<bool()>& done) {
    const int failures = session_.Host().Failures();
    const auto problems = session_.Messages().Problems().size();
    start();
    session_.WaitUntil(
        [&] {
            return done() || session_.Host().Failures() != failures ||
                   session_.Messages().Problems().size() != problems;
        },
        ReplyTimeout, [this] { return session_.Link().History().Count(); });
    return done();
}

bool ControllerConfig::ReadChain(const std::function<void()>& start,
                                 const std::function<bool()>& done) {
    for (int attempt = 1;; ++attempt) {
        const auto problems = session_.Messages().Problems().size();
        if (RunChain(start, done))
            return true;
        // A read asks again after a failed exchange; a chain that refused does not.
        if (attempt == ReadAttempts || session_.Messages().Problems().size() != problems ||
            !session_.Link().IsConnected())
            return false;
    }
}

QString ControllerConfig::LastProblem(int before) const {
    const QStringList& problems = session_.Messages().Problems();
    if (problems.size() > before)
        return problems.constLast();
    const QString check = session_.LastExchangeError();
    return QStringLiteral("контролерът не отговори на команда") +
           (check.isEmpty() ? QString() : QStringLiteral(" (") + check + u')') + u'.';
}

ExitStatus ControllerConfig::Read(ConfigSettings* settings, QString* error) {
    const int problems = static_cast<int>(session_.Messages().Problems().size());
    if (!ReadChain([this] { functions_.Read(); },
                   [this] {
                       return functions_.ReadStep() == FunctionsReadEnd &&
                              functions_.Status() == config::CurrentSettingsStatus::Read;
                   })) {
        *error =
            QStringLiteral("Програмируемите функции не се прочетоха: ") + LastProblem(problems);
        return ExitNoAnswer;
    }
    if (!ReadChain([this] { parameters_.Read(); },
                   [this] {
                       return parameters_.ReadCounter() == ParametersReadEnd &&
                              parameters_.Status() == config::ParametersStatus::Read;
                   })) {
        *error = QStringLiteral("Параметрите не се прочетоха: ") + LastProblem(problems);
        return ExitNoAnswer;
    }
    const int maxCycles = config::CriterionField(config::CriteriaCount);
    if (!ReadChain([this] { maintenance_.ReadAll(); },
                   [this, maxCycles] {
                       return maintenance_.ReadCounter() == MaintenanceLastCounter &&
                              !maintenance_.FieldTexts()[maxCycles].isEmpty();
                   })) {
        *error =
            QStringLiteral("Критериите за профилактика не се прочетоха: ") + LastProblem(problems);
        return ExitNoAnswer;
    }

    settings->clear();
    for (int n = 0; n < config::FunctionCount; ++n)
        settings->push_back({FunctionId(n),
                             QString::fromUtf8(config::FunctionRows[n].caption).trimmed(),
                             functions_.Function(n)});
    AddParameters(parameters_.Entries(), *settings);
    for (int row = 1; row <= config::CriteriaCount; ++row)
        settings->push_back({QStringLiteral("maintenance.criterion.%1").arg(row),
                             QString::fromUtf8(config::CriterionCaptions[row - 1]).trimmed(),
                             Number(maintenance_.FieldTexts()[config::CriterionField(row)]),
                             false});
    return ExitOk;
}

ExitStatus ControllerConfig::Write(const ConfigSettings& saved, const ConfigSettings& current,
                                   QString* error) {
    const auto changed = [&](const QString& id) -> const ConfigSetting* {
        const ConfigSetting* setting = FindSetting(saved, id);
        const ConfigSetting* now = FindSetting(current, id);
        return setting != nullptr && setting->writable &&
                       (now == nullptr || now->value != setting->value)
                   ? setting
                   : nullptr;
    };
    const int problems = static_cast<int>(session_.Messages().Problems().size());

    for (int n = 0; n < config::FunctionCount; ++n) {
        if (const ConfigSetting* setting = changed(FunctionId(n)))
            functions_.SetFunction(n, setting->value.toBool());
    }
    if (functions_.Status() == config::CurrentSettingsStatus::Changed &&
        !RunChain(
            [this] { functions_.Write(); },
            [this] { return functions_.Status() == config::CurrentSettingsStatus::Written; })) {
        *error = QStringLiteral("Програмируемите функции не се записаха: ") + LastProblem(problems);
        return ExitWriteFailed;
    }

    if (const ConfigSetting* setting = changed(DoorOpenId))
        parameters_.SetDoorOpenTime(NumberText(setting->value));
    if (const ConfigSetting* setting = changed(BuzzerId))
        parameters_.SetBuzzerTime(NumberText(setting->value));
    if (const ConfigSetting* setting = changed(RelockId))
        parameters_.SetRelockTime(NumberText(setting->value));
    if (const ConfigSetting* setting = changed(UnlockId))
        parameters_.SetUnlockButton(setting->value.toBool());
    if (const ConfigSetting* setting = changed(KeyPositionId))
        parameters_.SetKeyPosition(static_cast<int>(setting->value.toInteger()) - 1);
    for (int k = 1; k <= config::EventCount; ++k) {
        if (const ConfigSetting* setting = changed(EventId(k)))
            parameters_.SetEvent(k - 1, setting->value.toBool());
    }
    if (parameters_.Status() == config::ParametersStatus::Changed &&
        !RunChain([this] { parameters_.Write(); },
                  [this] { return parameters_.Status() == config::ParametersStatus::Written; })) {
        *error = QStringLiteral("Параметрите не се записаха: ") + LastProblem(problems);
        return ExitWriteFailed;
    }
    return ExitOk;
}

} // namespace zrt::cli
