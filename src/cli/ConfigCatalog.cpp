/*
 * Builds the ordered table of settings once and answers lookups by id from it. The id functions
 * and the five parameter constants spell the keys, and the table is filled through the same ones,
 * so a key built elsewhere with them matches its entry exactly. The table is made on the first
 * request and does not change afterwards, which lets a lookup hand out a pointer into it.
 */
#include "cli/ConfigCatalog.h"

#include "config/core/FunctionRows.h"
#include "config/core/MaintenanceValues.h"
#include "config/core/ParametersValues.h"

namespace zrt::cli {

const QString DoorOpenId = QStringLiteral("parameters.doorOpenTime");
const QString BuzzerId = QStringLiteral("parameters.buzzerTime");
const QString RelockId = QStringLiteral("parameters.relockTime");
const QString UnlockId = QStringLiteral("parameters.unlockButton");
const QString KeyPositionId = QStringLiteral("parameters.keyPosition");

QString FunctionId(int n) {
    return QStringLiteral("function.%1").arg(n);
}

QString EventId(int k) {
    // Two digits with a leading zero: 5 gives event.05 and 12 gives event.12.
    // ControllerConfig::Read turns the part after the dot back into the number, zero or not.
    return QStringLiteral("event.%1").arg(k, 2, 10, QLatin1Char('0'));
}

QString CriterionId(int row) {
    return QStringLiteral("maintenance.criterion.%1").arg(row);
}

namespace {

std::vector<SettingSpec> MakeSpecs() {
    std::vector<SettingSpec> specs;
    for (int n = 0; n < config::FunctionCount; ++n)
        specs.push_back(
            {FunctionId(n), QString::fromUtf8(config::FunctionRows[n].caption).trimmed(),
             n < FirstServiceRequestFunction ? SettingKind::Switch : SettingKind::ServiceRequest});
    specs.push_back(
        {DoorOpenId, QString::fromUtf8(config::DoorOpenTimeCaption), SettingKind::DoorOpenTime});
    specs.push_back({BuzzerId, QString::fromUtf8(config::BuzzerTimeCaption), SettingKind::Seconds});
    specs.push_back({RelockId, QString::fromUtf8(config::RelockTimeCaption), SettingKind::Seconds});
    specs.push_back(
        {UnlockId, QString::fromUtf8(config::UnlockButtonCaption), SettingKind::Switch});
    specs.push_back(
        {KeyPositionId, QString::fromUtf8(config::KeyPositionCaption), SettingKind::KeyPosition});
    for (int k = 1; k <= config::EventCount; ++k)
        specs.push_back({EventId(k),
                         QString::fromUtf8(config::EventsCaption) + QStringLiteral(": ") +
                             config::EventCaption(k),
                         SettingKind::Switch});
    // Criteria are numbered from 1 but their captions are stored from 0, so criterion 1 takes
    // CriterionCaptions[0].
    for (int row = 1; row <= config::CriteriaCount; ++row)
        specs.push_back({CriterionId(row),
                         QString::fromUtf8(config::CriterionCaptions[row - 1]).trimmed(),
                         SettingKind::Criterion});
    return specs;
}

} // namespace

const std::vector<SettingSpec>& SettingSpecs() {
    // Built on first use, after this file's id constants exist; a global of another file must not
    // call this while it is itself being initialised.
    static const std::vector<SettingSpec> specs = MakeSpecs();
    return specs;
}

const SettingSpec* FindSpec(const QString& id) {
    for (const SettingSpec& spec : SettingSpecs()) {
        if (spec.id == id)
            return &spec;
    }
    return nullptr;
}

} // namespace zrt::cli
