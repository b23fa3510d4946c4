// TProfiles: one named profile, what a family of controllers offers (link type, key size and
// capacity, programmable functions and the optional windows), as stored in the settings store.
#pragma once

#include "settings/ProfileForm.h"

#include <QString>
#include <QStringList>

namespace zrt::platform {
class RegistryStore;
}

namespace zrt::settings {

class TProfiles {
public:
    QString ProfileName = QStringLiteral("Default");
    QString Synchronization = QStringLiteral("auto");
    int KeyLength = 8;
    bool Timer = true;
    int KeysMax = 999;
    int UsedKeys = 999;
    int ProgramFunction = 24;
    QString ProgramFunctionsTable;
    bool ProblemsAndReminders = true;
    bool Parameters = true;
    bool Profilactic = true;
    bool Memory = true;

    // The Default Profile values; ProgramFunctionsTable keeps its value.
    void SetDefaults();

    // Copies the editor into the profile. A number box whose text is not an integer leaves the
    // profile unchanged and returns false with the message for the user in `error`.
    bool ReadFromForm(const ProfileForm& form, QString* error);
    ProfileForm WriteToForm() const;

    // Reads the twelve values from the named subkey of "Profils Settings"; each value that is
    // missing or unreadable keeps the field's present value. False when any of the twelve is
    // missing: the subkey was cut short or written by hand.
    bool LoadFromRegistry(const platform::RegistryStore& store, const QString& subkey);
    void SaveToRegistry(platform::RegistryStore& store, const QString& subkey) const;

    bool operator==(const TProfiles&) const = default;
};

} // namespace zrt::settings
