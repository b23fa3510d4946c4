/*
 * Checks a backup that is already read into memory and gathers its problems as text, without
 * stopping at the first. CheckBackup starts from the problems the backup already carries, looks at
 * its header, then goes through the file's settings, and last through the known settings to find
 * those missing. ValueProblem chooses the rule by the kind of setting. Throughout, an empty string
 * means that there is no problem.
 */
#include "cli/BackupCheck.h"

#include "cli/ConfigCatalog.h"
#include "config/core/ParametersValues.h"

#include <QSet>
#include <cmath>

namespace zrt::cli {

namespace {

// Text is shown in quotes so that "5" written as a string can be told from the number 5, which is
// a common reason for a refusal.
QString Shown(const QJsonValue& value) {
    if (value.isString())
        return u'"' + value.toString() + u'"';
    if (value.isNull())
        return QStringLiteral("null");
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QStringLiteral("списък или обект");
}

// JSON numbers arrive as doubles. The limit of 1e9 keeps the cast within int, where a larger value
// would be undefined: 5.0 gives 5, while 5.5 and 3e9 give nothing.
std::optional<int> WholeNumber(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (std::floor(number) != number || std::abs(number) > 1e9)
        return std::nullopt;
    return static_cast<int>(number);
}

// A door-open time between the register's 5 s steps: a restore would write another value.
QString DoorOpenStepProblem(int seconds) {
    const int written = config::DoorOpenSecondsWritten(QString::number(seconds));
    if (written == seconds)
        return {};
    constexpr int Step = 5;
    // The integer division drops the remainder: for 12 seconds, 12 / 5 * 5 is 10, so the message
    // offers 10 and 15.
    const int below = seconds / Step * Step;
    return QStringLiteral("%1 сек. не може да се запише: контролерът пази това време на стъпки "
                          "от 5 сек.; най-близките стойности са %2 и %3")
        .arg(seconds)
        .arg(below)
        .arg(below + Step);
}

// The problem with a value of this kind, empty when there is none.
QString ValueProblem(const SettingSpec& spec, const QJsonValue& value) {
    switch (spec.kind) {
    case SettingKind::Switch:
    case SettingKind::ServiceRequest:
        if (!value.isBool())
            return QStringLiteral("трябва да е true или false, а е %1").arg(Shown(value));
        return {};
    case SettingKind::DoorOpenTime:
    case SettingKind::Seconds: {
        const std::optional<int> seconds = WholeNumber(value);
        if (!seconds)
            return QStringLiteral("трябва да е цяло число секунди, а е %1").arg(Shown(value));
        const QString text = QString::number(*seconds);
        // The kind alone does not choose the rule: the buzzer and the relock time are both
        // Seconds, so the id tells them apart. Any new setting of kind Seconds gets the relock
        // rule unless it is added here.
        const config::EntryValue checked = spec.kind == SettingKind::DoorOpenTime
                                               ? config::DoorOpenTimeValue(text)
                                           : spec.id == BuzzerId ? config::BuzzerTimeValue(text)
                                                                 : config::RelockTimeValue(text);
        if (!checked.value)
            return checked.problem + QStringLiteral(" (във файла: %1)").arg(text);
        // The step is checked only after the range, so a door-open time outside the range gets one
        // message, not two.
        return spec.kind == SettingKind::DoorOpenTime ? DoorOpenStepProblem(*seconds) : QString();
    }
    case SettingKind::KeyPosition: {
        // null (a backup of the second format): whatever the controller holds, which a restore
        // leaves as it is. Whether the controller may take the value is the restore plan's check.
        const std::optional<int> number = WholeNumber(value);
        if (value.isNull() || (number && *number >= 0 && *number <= 0xFF))
            return {};
        return QStringLiteral("трябва да е стойност на регистъра от 0 до 255, а е %1")
            .arg(Shown(value));
    }
    case SettingKind::Criterion: {
        // Only negative numbers and numbers that are not whole are refused; the sole upper limit
        // is the 1e9 of WholeNumber.
        const std::optional<int> number = WholeNumber(value);
        if (!number || *number < 0)
            return QStringLiteral("трябва да е цяло число, а е %1").arg(Shown(value));
        return {};
    }
    }
    return {};
}

QString Named(const SettingSpec& spec) {
    return QStringLiteral("%1 (%2)").arg(spec.id, spec.caption);
}

} // namespace

QStringList CheckBackup(const ConfigBackup& backup) {
    QStringList problems = backup.malformed;
    if (backup.formatVersion < 1 || backup.formatVersion > BackupFormatVersion)
        problems.append(
            QStringLiteral("форматът %1 на резервното копие не е познат на тази версия на zrt "
                           "(познати са форматите от 1 до %2)")
                .arg(backup.formatVersion)
                .arg(BackupFormatVersion));
    if (backup.model.isEmpty() || backup.version.isEmpty())
        problems.append(QStringLiteral("липсват модел и версия на контролера („model“, "
                                       "„version“)"));
    QSet<QString> seen;
    for (const ConfigSetting& setting : backup.settings) {
        const SettingSpec* spec = FindSpec(setting.id);
        if (spec == nullptr) {
            problems.append(QStringLiteral("%1: непозната настройка").arg(setting.id));
            continue;
        }
        // A repeated setting is reported without a look at its second value.
        if (seen.contains(setting.id)) {
            problems.append(QStringLiteral("%1: е във файла повече от веднъж").arg(Named(*spec)));
            continue;
        }
        // Noted before the value is checked, so a setting with a bad value counts as present and
        // is not also reported as missing below.
        seen.insert(setting.id);
        if (const QString problem = ValueProblem(*spec, setting.value); !problem.isEmpty())
            problems.append(Named(*spec) + QStringLiteral(": ") + problem);
    }
    // Only the settings that are Writable must be there; a file may leave out the others without a
    // problem.
    for (const SettingSpec& spec : SettingSpecs()) {
        if (spec.Writable() && !seen.contains(spec.id))
            problems.append(Named(spec) + QStringLiteral(": липсва във файла"));
    }
    return problems;
}

} // namespace zrt::cli
