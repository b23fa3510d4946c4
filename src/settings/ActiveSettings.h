// The active settings: a flat copy of the active profile or of the models-database record last
// applied, with the lists derived from it. Every window reads these, never a profile.
#pragma once

#include <QString>
#include <QStringList>

namespace zrt::settings {

// Link types by SyncIndex.
inline const QStringList& SyncTypes() {
    static const QStringList types{QStringLiteral("Net"), QStringLiteral("IButton"),
                                   QStringLiteral("RFID"), QStringLiteral("Auto")};
    return types;
}
inline constexpr int SyncAuto = 3;

struct ActiveSettings {
    QString ModelName;
    QString Synchronization;
    int SyncIndex = SyncAuto;
    int KeyLength = -1;
    int KeysMax = -1;
    int UsedKeys = -1;
    int ProgramFunction = -1;
    bool Timer = false;
    bool ProblemsAndReminders = false;
    bool Parameters = false;
    bool Profilactic = false;
    bool Memory = false;
    QString FunctionTableName;
    QString ProphylaxisType;
    QStringList FunctionNames;
    QStringList CriteriaFlags;
    QStringList CounterFlags;
    QStringList KeyPositions;

    bool operator==(const ActiveSettings&) const = default;
};

} // namespace zrt::settings
