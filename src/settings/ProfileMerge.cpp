#include "settings/ProfileMerge.h"

#include "platform/RegistryStore.h"
#include "settings/RegistryLayout.h"

#include <QHash>
#include <QSet>

namespace zrt::settings {

namespace {

QString NameKey(const QString& profileName) {
    return profileName.toCaseFolded();
}

// The number of profile subkeys a save wrote, in "Profils Settings" itself.
const QString ProfileCountValue = QStringLiteral("ProfileCount");

bool HoldsDefaultFirst(const StoredProfiles& stored) {
    TProfiles defaults;
    defaults.SetDefaults();
    return !stored.taken.empty() &&
           NameKey(stored.taken.front().profile.ProfileName) == NameKey(defaults.ProfileName);
}

// The merged list in the making: a profile whose name is already placed is kept after the
// others, so that neither is lost and the next load takes the first.
class MergedList {
public:
    void Place(const StoredProfile& entry) {
        if (names_.contains(NameKey(entry.profile.ProfileName))) {
            merged_.kept.push_back(entry);
            return;
        }
        names_.insert(NameKey(entry.profile.ProfileName));
        merged_.profiles.push_back(entry);
    }
    void Keep(const StoredProfile& entry) { merged_.kept.push_back(entry); }
    MergedProfiles Take() { return std::move(merged_); }

private:
    MergedProfiles merged_;
    QSet<QString> names_;
};

} // namespace

StoredProfiles ReadStoredProfiles(const platform::RegistryStore& store) {
    StoredProfiles stored;
    QSet<QString> names;
    const QStringList subkeys = SortedProfileSubkeys(store.subkeys(ProfilesKey()));
    for (const QString& subkey : subkeys) {
        StoredProfile entry{subkey, TProfiles()};
        entry.complete = entry.profile.LoadFromRegistry(store, subkey);
        const QString name = NameKey(entry.profile.ProfileName);
        (names.contains(name) ? stored.refused : stored.taken).push_back(std::move(entry));
        names.insert(name);
    }
    stored.whole = HoldsDefaultFirst(stored) && ReadInteger(store, ProfilesKey(), ProfileCountValue,
                                                            -1) == static_cast<int>(subkeys.size());
    return stored;
}

MergedProfiles MergeProfiles(const StoredProfiles& file, const std::vector<HeldProfile>& held,
                             const QStringList& deletedNames) {
    QHash<QString, std::size_t> inFile;
    for (std::size_t i = 0; i < file.taken.size(); ++i)
        inFile.insert(NameKey(file.taken[i].profile.ProfileName), i);
    std::vector<bool> settled(file.taken.size(), false);
    const auto find = [&](const QString& name) -> const StoredProfile* {
        const auto found = inFile.constFind(NameKey(name));
        if (found == inFile.constEnd())
            return nullptr;
        settled[*found] = true;
        return &file.taken[*found];
    };

    for (const QString& name : deletedNames)
        find(name);
    MergedList merged;
    for (const HeldProfile& profile : held) {
        const StoredProfile* stored = profile.stored ? find(profile.stored->ProfileName) : nullptr;
        if (profile.stored && profile.now == *profile.stored) {
            // Unchanged here: the file's present version, or nothing when another copy
            // deleted or renamed it. A file that is not whole shows no one's deletions.
            if (stored && (file.whole || stored->complete))
                merged.Place(*stored);
            else if (!file.whole)
                merged.Place({stored ? stored->subkey : QString(), profile.now});
            continue;
        }
        merged.Place({stored ? stored->subkey : QString(), profile.now});
    }
    for (std::size_t i = 0; i < file.taken.size(); ++i)
        if (!settled[i])
            merged.Place(file.taken[i]);
    for (const StoredProfile& refused : file.refused)
        merged.Keep(refused);
    return merged.Take();
}

void WriteProfiles(platform::RegistryStore& store, const MergedProfiles& merged) {
    const QStringList root = ProfilesKey();
    using Values = QList<std::pair<QString, QString>>;
    const auto carried = [&](const StoredProfile& entry) {
        return entry.subkey.isEmpty() ? Values() : store.values(QStringList(root) << entry.subkey);
    };
    std::vector<Values> profileValues;
    for (const StoredProfile& entry : merged.profiles)
        profileValues.push_back(carried(entry));
    std::vector<Values> keptValues;
    for (const StoredProfile& entry : merged.kept)
        keptValues.push_back(carried(entry));

    const Values rootValues = store.values(root);
    store.deleteKey(root);

    int position = 0;
    const auto write = [&](const StoredProfile& entry, const Values& values) {
        const QString subkey = ProfileSubkeyName(position++, entry.profile.ProfileName);
        for (const auto& [name, value] : values)
            store.writeString(QStringList(root) << subkey, name, value);
        entry.profile.SaveToRegistry(store, subkey);
    };
    for (std::size_t i = 0; i < merged.profiles.size(); ++i)
        write(merged.profiles[i], profileValues[i]);
    for (std::size_t i = 0; i < merged.kept.size(); ++i)
        write(merged.kept[i], keptValues[i]);
    // The key itself comes after its subkeys, so that its values end the file.
    for (const auto& [name, value] : rootValues)
        store.writeString(root, name, value);
    WriteInteger(store, root, ProfileCountValue, position);
}

} // namespace zrt::settings
