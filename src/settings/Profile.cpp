#include "settings/Profile.h"

#include "platform/RegistryStore.h"
#include "settings/RegistryLayout.h"

namespace zrt::settings {

namespace {

// The integer of a number box, or nothing with the conversion message in `error`.
std::optional<int> FormInteger(const QString& text, QString* error) {
    // The number must fill the whole text apart from surrounding blanks: " 16 " gives 16, while
    // "16 keys" or an empty box fails. On failure the message is written through `error`, which
    // therefore must not be null.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok) {
        *error = QStringLiteral("„%1“ не е цяло число!").arg(text);
        return std::nullopt;
    }
    return value;
}

// Every value a save writes into a profile's subkey.
const QStringList ValueNames = {QStringLiteral("ProfileName"),
                                QStringLiteral("Synchronization"),
                                QStringLiteral("KeyLength"),
                                QStringLiteral("Timer"),
                                QStringLiteral("KeysMax"),
                                QStringLiteral("UsedKeys"),
                                QStringLiteral("ProgramFunction"),
                                QStringLiteral("ProgramFunctionsTable"),
                                QStringLiteral("ProblemsAndReminders"),
                                QStringLiteral("Parameters"),
                                QStringLiteral("Profilactic"),
                                QStringLiteral("Memory")};

} // namespace

// These values differ from the member initialisers in the class: a newly constructed profile has
// KeysMax 999 and 24 functions, whereas after this call it has 64 and none.
void TProfiles::SetDefaults() {
    ProfileName = QStringLiteral("Default Profile");
    Synchronization = QStringLiteral("Auto");
    KeyLength = 8;
    Timer = false;
    KeysMax = 64;
    UsedKeys = 16;
    ProgramFunction = 0;
    ProblemsAndReminders = true;
    Parameters = true;
    Profilactic = true;
    Memory = false;
}

bool TProfiles::ReadFromForm(const ProfileForm& form, QString* error) {
    // Cuts off the unit that WriteToForm adds, so "8 byte" becomes "8"; text without the unit
    // passes through whole.
    const QString keyLengthText = form.KeyLength.section(QStringLiteral(" byte"), 0, 0);
    // All four numbers are converted before the first field is assigned. Mixing conversion and
    // assignment would leave a half-changed profile when a later box fails. The first failing box
    // ends the call, so `error` describes that one alone.
    const auto keyLength = FormInteger(keyLengthText, error);
    if (!keyLength)
        return false;
    const auto keysMax = FormInteger(form.KeysMax, error);
    if (!keysMax)
        return false;
    const auto usedKeys = FormInteger(form.UsedKeys, error);
    if (!usedKeys)
        return false;
    const auto programFunction = FormInteger(form.ProgramFunction, error);
    if (!programFunction)
        return false;
    ProfileName = form.ProfileName;
    Synchronization = form.Synchronization;
    KeyLength = *keyLength;
    Timer = form.Timer;
    KeysMax = *keysMax;
    UsedKeys = *usedKeys;
    ProgramFunction = *programFunction;
    ProblemsAndReminders = form.ProblemsAndReminders;
    Parameters = form.Parameters;
    Profilactic = form.Profilactic;
    Memory = form.Memory;
    return true;
}

ProfileForm TProfiles::WriteToForm() const {
    // The values are matched to the form by position, so their order must follow ProfileForm.
    // Swapping two neighbouring flags would still compile and silently exchange their meaning.
    return {ProfileName,
            Synchronization,
            QString::number(KeyLength) + QStringLiteral(" byte"),
            Timer,
            QString::number(KeysMax),
            QString::number(UsedKeys),
            QString::number(ProgramFunction),
            ProblemsAndReminders,
            Parameters,
            Profilactic,
            Memory};
}

bool TProfiles::LoadFromRegistry(const platform::RegistryStore& store, const QString& subkey) {
    const QStringList key = ProfilesKey() << subkey;
    int present = 0;
    for (const QString& name : ValueNames)
        present += store.readString(key, name) ? 1 : 0;
    ProfileName = ReadString(store, key, QStringLiteral("ProfileName"), ProfileName);
    Synchronization = ReadString(store, key, QStringLiteral("Synchronization"), Synchronization);
    KeyLength = ReadInteger(store, key, QStringLiteral("KeyLength"), KeyLength);
    Timer = ReadBool(store, key, QStringLiteral("Timer"), Timer);
    KeysMax = ReadInteger(store, key, QStringLiteral("KeysMax"), KeysMax);
    UsedKeys = ReadInteger(store, key, QStringLiteral("UsedKeys"), UsedKeys);
    ProgramFunction = ReadInteger(store, key, QStringLiteral("ProgramFunction"), ProgramFunction);
    ProgramFunctionsTable =
        ReadString(store, key, QStringLiteral("ProgramFunctionsTable"), ProgramFunctionsTable);
    ProblemsAndReminders =
        ReadBool(store, key, QStringLiteral("ProblemsAndReminders"), ProblemsAndReminders);
    Parameters = ReadBool(store, key, QStringLiteral("Parameters"), Parameters);
    Profilactic = ReadBool(store, key, QStringLiteral("Profilactic"), Profilactic);
    Memory = ReadBool(store, key, QStringLiteral("Memory"), Memory);
    return present == ValueNames.size();
}

// The value names and their types must stay the same as in LoadFromRegistry. A name changed on one
// side only would raise no error there: the load would just keep the field's present value.
void TProfiles::SaveToRegistry(platform::RegistryStore& store, const QString& subkey) const {
    const QStringList key = ProfilesKey() << subkey;
    store.writeString(key, QStringLiteral("ProfileName"), ProfileName);
    store.writeString(key, QStringLiteral("Synchronization"), Synchronization);
    WriteInteger(store, key, QStringLiteral("KeyLength"), KeyLength);
    WriteBool(store, key, QStringLiteral("Timer"), Timer);
    WriteInteger(store, key, QStringLiteral("KeysMax"), KeysMax);
    WriteInteger(store, key, QStringLiteral("UsedKeys"), UsedKeys);
    WriteInteger(store, key, QStringLiteral("ProgramFunction"), ProgramFunction);
    store.writeString(key, QStringLiteral("ProgramFunctionsTable"), ProgramFunctionsTable);
    WriteBool(store, key, QStringLiteral("ProblemsAndReminders"), ProblemsAndReminders);
    WriteBool(store, key, QStringLiteral("Parameters"), Parameters);
    WriteBool(store, key, QStringLiteral("Profilactic"), Profilactic);
    WriteBool(store, key, QStringLiteral("Memory"), Memory);
}

} // namespace zrt::settings
