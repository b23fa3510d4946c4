// Every setting that zrt config reads, writes and finds in a backup: its id (the key in a backup
// file), the caption the window gives it and what kind of value it holds. One table, so that the
// read, the check of a backup and the write agree on ids, types and ranges.
#pragma once

#include <QString>
#include <vector>

namespace zrt::cli {

enum class SettingKind {
    Switch, // a function, the unlock button, a recorded event kind: true or false
    // Functions 21 to 23, which are at once the service requests of register 04 ("clear the
    // current errors", "the battery was changed", "maintenance was done"): kept in a backup as
    // read, never written back, never a difference.
    ServiceRequest,
    DoorOpenTime, // seconds, 5 to 1250 (or 1280, what register value 0 stands for)
    Seconds,      // buzzer and relock times: 1 to 250 (or 256)
    KeyPosition,  // register 01 as the controller holds it (the index of the window's item)
    Criterion,    // a maintenance criterion: a whole number, only read
};

struct SettingSpec {
    QString id;
    QString caption;
    SettingKind kind;

    // A restore writes it back; the maintenance criteria are only read, as the window reads them,
    // and a service request is carried out, not restored.
    bool Writable() const {
        return kind != SettingKind::Criterion && kind != SettingKind::ServiceRequest;
    }
    // A setting of the controller, which a diff compares: not a service request.
    bool Compared() const { return kind != SettingKind::ServiceRequest; }
};

// In the order the windows show them: the 24 functions, the parameters, the 16 event kinds, the
// 10 maintenance criteria.
const std::vector<SettingSpec>& SettingSpecs();
const SettingSpec* FindSpec(const QString& id);

QString FunctionId(int n);
// Functions 21 to 23: bits 5 to 7 of register 04.
inline constexpr int FirstServiceRequestFunction = 21;
QString EventId(int k);
QString CriterionId(int row);
extern const QString DoorOpenId;
extern const QString BuzzerId;
extern const QString RelockId;
extern const QString UnlockId;
extern const QString KeyPositionId;

} // namespace zrt::cli
