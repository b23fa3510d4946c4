// Where the settings and profiles live in the store, and the reading rules of the stored
// strings: integers as decimal text, booleans as "0"/"1".
#pragma once

#include <QString>
#include <QStringList>

namespace zrt::platform {
class RegistryStore;
}

namespace zrt::settings {

// "\Software\Vorn\ZRT\3.0\Application Settings" and its "Profils Settings".
QStringList ApplicationSettingsKey();
QStringList ProfilesKey();

// The subkey of the profile at `position`: the position in at least three digits, ":", name.
QString ProfileSubkeyName(int position, const QString& profileName);
// The subkeys in their saved order: by the number before ":" (so that "1000:" follows "999:"),
// then by name; subkeys without a number come last.
QStringList SortedProfileSubkeys(QStringList subkeys);

QString ReadString(const platform::RegistryStore& store, const QStringList& key,
                   const QString& name, const QString& fallback);
// The stored decimal integer, or `fallback` when it is missing or not a decimal integer.
int ReadInteger(const platform::RegistryStore& store, const QStringList& key, const QString& name,
                int fallback);
// True when the stored integer is not 0; `fallback` when it is missing or not an integer.
bool ReadBool(const platform::RegistryStore& store, const QStringList& key, const QString& name,
              bool fallback);
void WriteInteger(platform::RegistryStore& store, const QStringList& key, const QString& name,
                  int value);
void WriteBool(platform::RegistryStore& store, const QStringList& key, const QString& name,
               bool value);

} // namespace zrt::settings
