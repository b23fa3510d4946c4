/*
 * Loads the profiles from the settings file, copies one of them into the active settings, and
 * writes the list back merged with what the file holds by then. LoadSettings fills the list and
 * ends in ActivateProfile, which copies the chosen profile, derives the lists and emits
 * activeSettingsChanged. Every entry carries its stored form, while stored_ and deletedNames_ hold
 * the rest of the last known file state, so that a save can tell this copy's changes from
 * another's. Views are optional, and each use of one is behind a null check.
 */
#include "settings/ApplicationSettings.h"

#include "dialogs/core/Dialogs.h"
#include "platform/RegistryStore.h"
#include "settings/Derivations.h"
#include "settings/ModelsDatabase.h"
#include "settings/ProfileMerge.h"
#include "settings/RegistryLayout.h"
#include "settings/SettingsViews.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <algorithm>

namespace zrt::settings {

namespace {

// The maintenance table column whose criteria and counters a profile lists.
constexpr int ProfileProphylaxisColumn = 5;

// Another copy holds the lock only while it writes the file.
constexpr int SaveLockWaitMs = 10000;

dialogs::Dialogs& Ask() {
    return dialogs::dialogs();
}

QString DuplicateNameMessage(const QString& name) {
    return QStringLiteral("Профил с Име ") + name + QStringLiteral(" вече съществува!");
}

std::optional<int> PositionOf(const std::vector<StoredProfile>& profiles, const QString& name) {
    for (std::size_t i = 0; i < profiles.size(); ++i)
        if (profiles[i].profile.ProfileName.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return std::nullopt;
}

} // namespace

// Counts through SyncTypes(), so "rfid" gives 2. The -1 of an unknown text goes on to setSyncIndex
// as it is.
int SyncIndexOf(const QString& synchronization) {
    const QStringList& types = SyncTypes();
    for (int i = 0; i < types.size(); ++i)
        if (types.at(i).compare(synchronization, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TApplicationSettings::TApplicationSettings(const QString& settingsFile,
                                           const ModelsDatabase& database, QObject* parent)
    : QObject(parent), settingsFile_(settingsFile), database_(database) {
    // Marks the Default Profile as the active position without copying it into active_; that and
    // activeProfileName_ wait for ActivateProfile, which LoadSettings calls.
    activeProfileId_ = 0;
    auto defaults = std::make_unique<TProfiles>();
    defaults->SetDefaults();
    AddProfile(std::move(defaults));
    RefreshProfileList();
}

TApplicationSettings::~TApplicationSettings() = default;

void TApplicationSettings::setProfileEditorView(ProfileEditorView* view) {
    editorView_ = view;
}
void TApplicationSettings::setActiveProfileView(ActiveProfileView* view) {
    activeProfileView_ = view;
}
void TApplicationSettings::setFunctionPanelsView(FunctionPanelsView* view) {
    functionPanelsView_ = view;
    // An optional without a value means that no shape was given yet, which differs from an empty
    // caption list: the latter is still passed on.
    if (view && functionCaptions_)
        view->reshapeFunctionPanels(*functionCaptions_);
}
void TApplicationSettings::setMaintenanceRowsView(MaintenanceRowsView* view) {
    maintenanceRowsView_ = view;
    if (view && maintenanceRows_)
        view->reshapeMaintenanceRows(maintenanceRows_->first, maintenanceRows_->second);
}

// The main window hands the signal to the link layer and writes the link's detections back through
// SetSyncIndex, so the early return for an equal index is what ends that round trip.
void TApplicationSettings::setSyncIndex(int index) {
    if (active_.SyncIndex == index)
        return;
    active_.SyncIndex = index;
    emit syncIndexChanged(index);
}

void TApplicationSettings::SetSyncIndex(int index) {
    setSyncIndex(index);
}

void TApplicationSettings::ClearSettings() {
    profiles_.clear();
    deletedNames_.clear();
    activeProfileId_ = -1;
    activeProfileName_.clear();
    autoSettings_ = true;
    comSpeed_.clear();
    comPort_.clear();
    // A fresh ActiveSettings already holds SyncAuto, so setSyncIndex would see no change and stay
    // silent. Putting the old index back first, say 1, makes the step from 1 to 3 visible and the
    // signal goes out.
    const int syncIndex = active_.SyncIndex;
    active_ = ActiveSettings();
    active_.SyncIndex = syncIndex;
    setSyncIndex(SyncAuto);
}

void TApplicationSettings::LoadSettings() {
    ClearSettings();
    platform::RegistryStore store(settingsFile_);
    QString error;
    if (store.load(&error)) {
        const QStringList key = ApplicationSettingsKey();
        activeProfileId_ = ReadInteger(store, key, QStringLiteral("ActiveProfileID"), -1);
        activeProfileName_ = ReadString(store, key, QStringLiteral("ActiveProfileName"), {});
        autoSettings_ = ReadBool(store, key, QStringLiteral("AutoSettings"), true);
        comSpeed_ = ReadString(store, key, QStringLiteral("ComSpeed"), {});
        comPort_ = ReadString(store, key, QStringLiteral("ComPort"), {});
        const StoredProfiles stored = ReadStoredProfiles(store);
        for (const StoredProfile& entry : stored.taken)
            AppendProfile(std::make_unique<TProfiles>(entry.profile), entry.profile);
        // A save keeps these entries; only the first of a name is loaded.
        for (const StoredProfile& entry : stored.refused)
            Ask().Problem(DuplicateNameMessage(entry.profile.ProfileName));
        // Must come before the range check of activeProfileId_ below, because it shifts that
        // position together with the list.
        PutDefaultProfileFirst();
    }
    if (profiles_.empty()) {
        Ask().ShowMessage(QStringLiteral("Няма записани профили! Зареден е само Default Profile!"),
                          nullptr);
        // Also drops what was read from a file that has values but no profiles, such as its
        // ComPort, so the program starts from defaults throughout. ClearSettings leaves the active
        // position at -1, hence the 0 that follows.
        ClearSettings();
        activeProfileId_ = 0;
        autoSettings_ = true;
        auto defaults = std::make_unique<TProfiles>();
        defaults->SetDefaults();
        AddProfile(std::move(defaults));
    }
    RefreshProfileList();
    if (editorView_)
        editorView_->setSelectedProfile(ProfileCount() - 1);
    // A stored position that names no loaded profile (profiles removed from the file by hand)
    // would leave no profile active; the Default Profile takes its place.
    if (activeProfileId_ < 0 || activeProfileId_ >= ProfileCount())
        activeProfileId_ = 0;
    ActivateProfile(activeProfileId_);
    if (editorView_)
        editorView_->setSelectedProfile(activeProfileId_);
    // Has to follow ActivateProfile, which replaces the stored ActiveProfileName by the name of
    // the profile really activated. Taken earlier, a mere mismatch in the file would look to the
    // next save like a choice made in this copy.
    RememberStored();
}

void TApplicationSettings::PutDefaultProfileFirst() {
    TProfiles defaults;
    defaults.SetDefaults();
    const auto isDefault = [&](const ProfileEntry& entry) {
        return entry.profile->ProfileName.compare(defaults.ProfileName, Qt::CaseInsensitive) == 0;
    };
    // An empty list is left alone: LoadSettings then fills it with the Default Profile and tells
    // the user.
    if (profiles_.empty() || isDefault(profiles_.front()))
        return;
    // Position 0 is the one profile that can be neither changed nor deleted: a file cut short or
    // written by another program must not make another profile take its place.
    const auto found = std::find_if(profiles_.begin(), profiles_.end(), isDefault);
    ProfileEntry entry;
    if (found != profiles_.end()) {
        const int from = static_cast<int>(found - profiles_.begin());
        entry = std::move(*found);
        profiles_.erase(found);
        // -1 marks that the active profile is the one being moved. With Default at 2, an active 3
        // drops to 2 because the entry before it is gone, and an active 1 stays.
        if (activeProfileId_ == from)
            activeProfileId_ = -1;
        else if (activeProfileId_ > from)
            --activeProfileId_;
    } else {
        Ask().Problem(QStringLiteral("Във файла с настройките ") + settingsFile_ +
                      QStringLiteral(" няма Default Profile! Зареден е Default Profile с "
                                     "подразбиращите се стойности."));
        // Without a stored form the entry counts as added by this copy, as the file has no such
        // profile.
        entry = {defaults.ProfileName, std::make_unique<TProfiles>(defaults), std::nullopt};
    }
    profiles_.insert(profiles_.begin(), std::move(entry));
    // The insertion pushes the other entries up by one: the 2 left from an active 3 becomes 3
    // again, an active 1 becomes 2, and -1 becomes 0, the Default Profile itself. A position
    // beyond the list stays beyond it and is caught in LoadSettings.
    activeProfileId_ = activeProfileId_ < 0 ? 0 : activeProfileId_ + 1;
}

// Covers the deletions and the application values only. The stored form of each profile is set
// apart from this, by AppendProfile during a load and by the loop at the end of WriteSettingsFile.
void TApplicationSettings::RememberStored() {
    deletedNames_.clear();
    stored_ = {activeProfileName_, autoSettings_, comSpeed_, comPort_};
}

bool TApplicationSettings::SaveSettings() {
    // The message waits for the user, so it comes after the lock is given back.
    const std::optional<QString> failure = WriteSettingsFile();
    if (!failure)
        return true;
    Ask().Problem(QStringLiteral("Настройките не могат да бъдат записани в ") + settingsFile_ +
                  QStringLiteral(" (") + *failure + QStringLiteral(")!"));
    return false;
}

// Reads, merges and writes under one lock, which the QLockFile destructor gives back on every
// return. The folder is made first because the lock file lies beside the settings file and could
// not be created without it.
std::optional<QString> TApplicationSettings::WriteSettingsFile() {
    const QString folder = QFileInfo(settingsFile_).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("папката ") + folder + QStringLiteral(" не може да бъде създадена");
    QLockFile lock(settingsFile_ + QStringLiteral(".lock"));
    if (!lock.tryLock(SaveLockWaitMs)) {
        return lock.error() == QLockFile::LockFailedError
                   ? QStringLiteral("друго копие на програмата го записва; опитайте отново")
                   : QStringLiteral("файлът не може да бъде заключен за запис");
    }
    // Another copy may have saved since this one loaded: its changes are in the file now.
    platform::RegistryStore store(settingsFile_);
    QString error;
    if (!store.load(&error))
        return error;
    const StoredProfiles file = ReadStoredProfiles(store);
    // Pairs each profile with its stored form, the two sides a merge needs to tell an edit made
    // here from a value that only the file has changed.
    std::vector<HeldProfile> held;
    held.reserve(profiles_.size());
    for (const ProfileEntry& entry : profiles_)
        held.push_back({*entry.profile, entry.stored});
    const MergedProfiles merged = MergeProfiles(file, held, deletedNames_);
    WriteApplicationValues(store, file, merged);
    WriteProfiles(store, merged);
    if (!store.save(&error))
        return error;

    // Reached only after a successful save. After a failure the stored forms and deletedNames_
    // stay as they were, so a later attempt still sees the same changes. The merged list is not
    // taken over into profiles_, which remains this copy's own list.
    for (ProfileEntry& entry : profiles_)
        entry.stored = *entry.profile;
    RememberStored();
    return std::nullopt;
}

void TApplicationSettings::WriteApplicationValues(platform::RegistryStore& store,
                                                  const StoredProfiles& file,
                                                  const MergedProfiles& merged) const {
    const QStringList key = ApplicationSettingsKey();
    // The active profile is this copy's when it chose another since its last load or save, else
    // the one the file names now; either is counted in the merged list.
    QString activeName = activeProfileName_;
    // ActiveProfileID counts in the file's list, not in profiles_, so it is turned into a name
    // before being looked up in the merged list. If this copy still has A active as loaded, while
    // another has since saved B as active, B is kept at whatever position it has after the merge.
    const int storedId = ReadInteger(store, key, QStringLiteral("ActiveProfileID"), -1);
    if (activeProfileName_ == stored_.activeProfileName && storedId >= 0 &&
        storedId < static_cast<int>(file.taken.size()))
        activeName = file.taken[static_cast<std::size_t>(storedId)].profile.ProfileName;
    // Falls back in two steps when the merged list has no profile of that name: first to this
    // copy's own active profile, then to position 0.
    const int activeId = PositionOf(merged.profiles, activeName)
                             .value_or(PositionOf(merged.profiles, activeProfileName_).value_or(0));
    WriteInteger(store, key, QStringLiteral("ActiveProfileID"), activeId);
    store.writeString(key, QStringLiteral("ActiveProfileName"),
                      activeId < static_cast<int>(merged.profiles.size())
                          ? merged.profiles[static_cast<std::size_t>(activeId)].profile.ProfileName
                          : activeProfileName_);
    const auto writeIfChanged = [&](const QString& name, const QString& now,
                                    const QString& before) {
        // If the speed was loaded as 9600 and not touched here, while another copy saved 19200,
        // now equals before and 19200 stays. A missing value is written even when unchanged, so
        // the key is complete after a save.
        if (now != before || !store.readString(key, name))
            store.writeString(key, name, now);
    };
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    writeIfChanged(QStringLiteral("AutoSettings"), flag(autoSettings_), flag(stored_.autoSettings));
    writeIfChanged(QStringLiteral("ComSpeed"), comSpeed_, stored_.comSpeed);
    writeIfChanged(QStringLiteral("ComPort"), comPort_, stored_.comPort);
}

// Checks both names of an entry: after A is renamed to B, A and B both count as taken until the
// next ActivateProfile. `except` lets a profile keep its own name in ChangeProfile; -1 excludes
// none.
bool TApplicationSettings::NameTaken(const QString& name, int except) const {
    for (int i = 0; i < ProfileCount(); ++i) {
        const ProfileEntry& entry = profiles_[static_cast<std::size_t>(i)];
        if (i != except && (entry.name.compare(name, Qt::CaseInsensitive) == 0 ||
                            entry.profile->ProfileName.compare(name, Qt::CaseInsensitive) == 0))
            return true;
    }
    return false;
}

// Does no name check of its own: AddProfile makes it beforehand, and LoadSettings passes only the
// entries ReadStoredProfiles has taken. The name is copied before the pointer is moved away.
void TApplicationSettings::AppendProfile(std::unique_ptr<TProfiles> profile,
                                         std::optional<TProfiles> stored) {
    QString name = profile->ProfileName;
    profiles_.push_back({std::move(name), std::move(profile), std::move(stored)});
}

bool TApplicationSettings::AddProfile(std::unique_ptr<TProfiles> profile) {
    // A name a profile was given since the last activation counts as well as its entry name:
    // two profiles of one name would cost one of them at the next load.
    if (NameTaken(profile->ProfileName, -1)) {
        Ask().Problem(DuplicateNameMessage(profile->ProfileName));
        return false;
    }
    AppendProfile(std::move(profile), std::nullopt);
    return true;
}

void TApplicationSettings::ChangeProfile(int position) {
    if (position < 0 || position >= ProfileCount() || !editorView_)
        return;
    if (position == 0 || position == activeProfileId_) {
        Ask().Problem(position == 0 ? QStringLiteral("Default Profile не може да бъде Променян!")
                                    : QStringLiteral("Активен Профил не може да бъде Променян!"));
        // Discards the refused edits by showing the profile's own values again. The refusals
        // further down leave the form alone, so the user can correct what was typed.
        editorView_->writeProfileForm(Profile(position).WriteToForm());
        return;
    }
    const ProfileForm form = editorView_->readProfileForm();
    if (NameTaken(form.ProfileName, position)) {
        Ask().Problem(DuplicateNameMessage(form.ProfileName));
        return;
    }
    QString error;
    if (!profiles_.at(position).profile->ReadFromForm(form, &error)) {
        Ask().Problem(error);
        return;
    }
    RefreshProfileList();
}

void TApplicationSettings::DeleteProfile(int position) {
    if (position < 0 || position >= ProfileCount())
        return;
    // A copy, not a reference: the entry is erased before the closing notice uses its name.
    const QString name = ProfileEntryName(position);
    if (position == 0) {
        Ask().Problem(QStringLiteral("Default Profile не може да бъде изтрит!"));
        return;
    }
    if (position == activeProfileId_) {
        Ask().Problem(QStringLiteral("Профил ") + name +
                      QStringLiteral(" е активен и не може да бъде изтрит!"));
        return;
    }
    // Records the name the file knows, not the current one: a profile loaded as A and renamed to B
    // since must be removed as A. One that was never saved has nothing to remove.
    if (const std::optional<TProfiles>& stored = profiles_.at(position).stored)
        deletedNames_.append(stored->ProfileName);
    profiles_.erase(profiles_.begin() + position);
    // Keeps the position on the same profile after the entries have moved down: deleting 1 turns
    // an active 3 into 2.
    if (position < activeProfileId_)
        --activeProfileId_;
    RefreshProfileList();
    Ask().Notice(QStringLiteral("Профил ") + name + QStringLiteral(" е изтрит!"));
}

void TApplicationSettings::ActivateProfile(int position) {
    if (position < 0 || position >= ProfileCount())
        return;
    // Here a rename takes effect for all entries, not just the activated one, which also frees
    // their old names for NameTaken.
    for (ProfileEntry& entry : profiles_)
        entry.name = entry.profile->ProfileName;
    activeProfileId_ = position;
    activeProfileName_ = Profile(position).ProfileName;
    active_.ModelName.clear();
    RefreshProfileList();

    const TProfiles& profile = Profile(position);
    active_.Synchronization = profile.Synchronization;
    // syncIndexChanged can go out here, while the fields below still hold the previous settings;
    // activeSettingsChanged at the end is the signal that the whole set is in place.
    setSyncIndex(SyncIndexOf(profile.Synchronization));
    active_.KeyLength = profile.KeyLength;
    active_.Timer = profile.Timer;
    active_.KeysMax = profile.KeysMax;
    active_.UsedKeys = profile.UsedKeys;
    active_.ProgramFunction = profile.ProgramFunction;
    active_.ProblemsAndReminders = profile.ProblemsAndReminders;
    active_.Parameters = profile.Parameters;
    active_.Profilactic = profile.Profilactic;
    active_.Memory = profile.Memory;
    deriveForProfile();
    // Repeated because the link type label shows active_.SyncIndex, which was still the previous
    // one at the first refresh.
    RefreshProfileList();
    emit activeSettingsChanged();
}

// Works from active_.ProgramFunction and active_.KeysMax, so ActivateProfile must have copied the
// profile's fields before this call.
void TApplicationSettings::deriveForProfile() {
    active_.FunctionNames = ProfileFunctionNames(active_.ProgramFunction);
    reshapeFunctionPanels(active_.FunctionNames);
    active_.CriteriaFlags =
        ProphylaxisFlags(database_.Prophylaxis, ProfileProphylaxisColumn, QStringLiteral("K"));
    active_.CounterFlags =
        ProphylaxisFlags(database_.Prophylaxis, ProfileProphylaxisColumn, QStringLiteral("B"));
    active_.KeyPositions = ProfileKeyPositions(active_.KeysMax);
}

void TApplicationSettings::reshapeFunctionPanels(const QStringList& captions) {
    // Cut to the number of panels for the windows only; active_.FunctionNames keeps the full list.
    // The captions are kept even with no view registered, for one that comes later.
    functionCaptions_ = captions.mid(0, FunctionPanelCount);
    if (functionPanelsView_)
        functionPanelsView_->reshapeFunctionPanels(*functionCaptions_);
}

void TApplicationSettings::reshapeMaintenanceRows(const QList<bool>& criteria,
                                                  const QList<bool>& counters) {
    maintenanceRows_.emplace(criteria, counters);
    if (maintenanceRowsView_)
        maintenanceRowsView_->reshapeMaintenanceRows(criteria, counters);
}

void TApplicationSettings::SetAutoSettings(bool on) {
    if (on != autoSettings_) {
        if (on && Ask().Confirm(QStringLiteral(
                      "Желаете ли автоматично разпознаване на модел да бъде активирано?"))) {
            autoSettings_ = true;
            setSyncIndex(SyncAuto);
        } else if (!on && Ask().Confirm(QStringLiteral("Желаете ли автоматично разпознаване на "
                                                       "модел да бъде деактивирано?"))) {
            autoSettings_ = false;
            // Returns from automatic detection to the link type of the active settings, so "Net"
            // gives 0.
            setSyncIndex(SyncIndexOf(active_.Synchronization));
        }
    }
    // Also runs after a refusal, so the editor's check box is set back to the value that still
    // holds.
    RefreshProfileList();
}

void TApplicationSettings::RefreshProfileList() {
    const bool hasActive = activeProfileId_ >= 0 && activeProfileId_ < ProfileCount();
    if (editorView_) {
        // Read before the entries are replaced and set again afterwards, so that a refresh does
        // not depend on what the view does with its selection when it gets a new list.
        const int selected = editorView_->selectedProfile();
        QStringList entries;
        for (const ProfileEntry& entry : profiles_)
            entries.append(QStringLiteral("  ") + entry.profile->ProfileName);
        // Both prefixes are two characters long, and the marked line replaces the plain one. It
        // shows the entry name, whereas the other lines show the profile's current name.
        if (hasActive)
            entries[activeProfileId_] = QStringLiteral("* ") + ProfileEntryName(activeProfileId_);
        editorView_->setProfileEntries(entries);
        editorView_->setAutoSettingsChecked(autoSettings_);
        editorView_->setSelectedProfile(selected);
    }
    const QString label = autoSettings_ ? QStringLiteral("Ауто/Модел")
                          : hasActive   ? ProfileEntryName(activeProfileId_)
                                        : QString();
    if (editorView_)
        editorView_->setActiveProfileLabel(label);
    if (activeProfileView_) {
        activeProfileView_->setProfileLabel(label);
        // value() gives an empty text for an index outside the list, such as the -1 of an unknown
        // link type, where at() would not allow it.
        activeProfileView_->setSyncTypeLabel(SyncTypes().value(active_.SyncIndex));
    }
}

} // namespace zrt::settings
