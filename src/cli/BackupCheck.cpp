/*
 * Judges a parsed backup against the settings catalogue and the key positions of a controller
 * model, without touching the controller. CheckBackup gathers problems in order: those the file
 * reader noted, the format and model, each setting in file order, then settings that are absent.
 * ValueProblem picks the rule by the setting's kind, and WholeNumber guards its numeric cases.
 * Nothing stops at the first problem, so one run reports everything found.
 */
#include "BackupCheck.h"

#include "ConfigCatalog.h"
#include "ParametersValues.h"

#include <QSet>
#include <cmath>

namespace zrt::cli {

namespace {

// Strings keep their quotes, so a message tells the text "5" from the number 5.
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

// JSON numbers are doubles: 3.0 gives 3, while 3.5 and the text "3" give nothing. The 1e9 bound
// comes before the cast, which would be undefined for a double outside the range of int. Negative
// numbers pass, so callers check the sign themselves.
std::optional<int> WholeNumber(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (std::floor(number) != number || std::abs(number) > 1e9)
        return std::nullopt;
    return static_cast<int>(number);
}

// The problem with a value of this kind, empty when there is none.
QString ValueProblem(const SettingSpec& spec, const QJsonValue& value,
                     const KeyPositionList& positions) {
    switch (spec.kind) {
    case SettingKind::Switch:
        if (!value.isBool())
            return QStringLiteral("трябва да е true или false, а е %1").arg(Shown(value));
        return {};
    case SettingKind::DoorOpenTime:
    case SettingKind::Seconds: {
        const std::optional<int> seconds = WholeNumber(value);
        if (!seconds)
            return QStringLiteral("трябва да е цяло число секунди, а е %1").arg(Shown(value));
        // The number goes back to text because the config checks take text. Any Seconds setting
        // other than BuzzerId is judged by the relock rule, so a new setting of that kind needs
        // its own branch here.
        const QString text = QString::number(*seconds);
        const config::EntryValue checked = spec.kind == SettingKind::DoorOpenTime
                                               ? config::DoorOpenTimeValue(text)
                                           : spec.id == BuzzerId ? config::BuzzerTimeValue(text)
                                                                 : config::RelockTimeValue(text);
        return checked.value ? QString()
                             : checked.problem + QStringLiteral(" (във файла: %1)").arg(text);
    }
    case SettingKind::KeyPosition: {
        // null: the controller held a position its model's list lacks; a restore leaves it.
        const std::optional<int> number = WholeNumber(value);
        // Null passes even when the model has no positions at all, so this test must stay ahead of
        // the empty-list one.
        if (value.isNull() || (number && positions.IndexOf(*number)))
            return {};
        if (positions.Count() == 0)
            return QStringLiteral("моделът няма списък с позиции на ключовете");
        return QStringLiteral("%1 не е позиция от списъка на прозореца Параметри (%2)")
            .arg(Shown(value), positions.RangeText());
    }
    case SettingKind::Criterion: {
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

QStringList CheckBackup(const ConfigBackup& backup, const KeyPositionList& positions) {
    QStringList problems = backup.malformed;
    if (backup.formatVersion < 1 || backup.formatVersion > BackupFormatVersion)
        problems.append(QStringLiteral("формат %1 на архива не е познат на тази версия на zrt "
                                       "(познава 1 до %2)")
                            .arg(backup.formatVersion)
                            .arg(BackupFormatVersion));
    if (backup.model.isEmpty() || backup.version.isEmpty())
        problems.append(QStringLiteral("липсват модел и версия на контролера (\"model\", "
                                       "\"version\")"));
    QSet<QString> seen;
    for (const ConfigSetting& setting : backup.settings) {
        const SettingSpec* spec = FindSpec(setting.id);
        if (spec == nullptr) {
            problems.append(QStringLiteral("%1: непозната настройка").arg(setting.id));
            continue;
        }
        // The first occurrence is the one whose value is checked; a repeat gets only this message.
        if (seen.contains(setting.id)) {
            problems.append(QStringLiteral("%1: е във файла повече от веднъж").arg(Named(*spec)));
            continue;
        }
        // Marked as seen before its value is judged, so a setting with a bad value is not reported
        // as absent too.
        seen.insert(setting.id);
        if (const QString problem = ValueProblem(*spec, setting.value, positions);
            !problem.isEmpty())
            problems.append(Named(*spec) + QStringLiteral(": ") + problem);
    }
    // Settings that are not writable may be left out, yet their values are still checked above
    // when the file has them.
    for (const SettingSpec& spec : SettingSpecs()) {
        if (spec.Writable() && !seen.contains(spec.id))
            problems.append(Named(spec) + QStringLiteral(": липсва във файла"));
    }
    return problems;
}

} // namespace zrt::cli
