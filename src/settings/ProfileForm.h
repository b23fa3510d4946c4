// The contents of the profile editor of the service menu, as texts and check marks, so that a
// profile can be read from and written to it without knowing its controls.
#pragma once

#include <QString>

namespace zrt::settings {

struct ProfileForm {
    QString ProfileName;
    QString Synchronization; // "Net", "IButton", "RFID" or "Auto"
    QString KeyLength;       // "8 byte" or "16 byte"
    bool Timer = false;
    QString KeysMax;
    QString UsedKeys;
    QString ProgramFunction;
    bool ProblemsAndReminders = false;
    bool Parameters = false;
    bool Profilactic = false;
    bool Memory = false;

    bool operator==(const ProfileForm&) const = default;
};

} // namespace zrt::settings
