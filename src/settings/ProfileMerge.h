// The profiles in the settings file and how a save brings this copy's changes into them. Two
// copies of the program may run at once (two controllers on two ports), each saving the whole
// list: a save starts from the file as it is now and carries over only what this copy changed,
// so neither copy undoes the other's work, and no stored profile is dropped that the load did
// not take.
#pragma once

#include "settings/Profile.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zrt::platform {
class RegistryStore;
}

namespace zrt::settings {

// A profile in the file and the subkey that holds it; `complete` when the subkey holds every
// value a save writes.
struct StoredProfile {
    QString subkey;
    TProfiles profile;
    bool complete = true;
};

// The subkeys of "Profils Settings" in their saved order: the profiles a load takes, and those it
// refuses because an earlier one holds the name (ignoring case). `whole` when the file is as a
// save of this program left it: the Default Profile first and the count that a save writes after
// the last profile matching the subkeys. A missing, empty, cut short or foreign file is not
// whole, and its missing profiles are no one's deletions.
struct StoredProfiles {
    std::vector<StoredProfile> taken;
    std::vector<StoredProfile> refused;
    bool whole = false;
};

StoredProfiles ReadStoredProfiles(const platform::RegistryStore& store);

// One profile of this copy: as it is now, and as the file held it when it was last loaded or
// saved (nothing for a profile added since).
struct HeldProfile {
    TProfiles now;
    std::optional<TProfiles> stored;
};

// The profiles to write: each with the subkey whose values it carries on (empty for none), so
// that values this program does not know survive; then the stored entries no load would take,
// kept after them.
struct MergedProfiles {
    std::vector<StoredProfile> profiles;
    std::vector<StoredProfile> kept;
};

// The file's profiles with this copy's changes over them. A profile changed or added here is
// written as it is here; one deleted here goes; one this copy left as it was is written as the
// file holds it now, and goes if another copy deleted it from a whole file. From a file that is
// not whole it is written as this copy holds it, unless the file holds it complete. Profiles
// only the file knows follow in the file's order. Profiles are known by the name they were
// stored under, ignoring case.
MergedProfiles MergeProfiles(const StoredProfiles& file, const std::vector<HeldProfile>& held,
                             const QStringList& deletedNames);

// Replaces the subkeys of "Profils Settings" by the merged profiles, numbered in order, and
// writes their count after them, last in the file: a file cut short anywhere before it loses
// the count and is not taken as whole.
void WriteProfiles(platform::RegistryStore& store, const MergedProfiles& merged);

} // namespace zrt::settings
