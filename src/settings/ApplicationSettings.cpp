#include "ApplicationSettings.h"

#include "Derivations.h"
#include "Dialogs.h"
#include "ModelsDatabase.h"
#include "RegistryLayout.h"
#include "SettingsViews.h"

namespace zrt::settings {

namespace {

// The maintenance table column whose criteria and counters a profile lists.
constexpr int ProfileProphylaxisColumn = 5;

dialogs::Dialogs& Ask() {
    return dialogs::dialogs();
}

} // namespace

int SyncIndexOf(const QString& synchronization) {
    const QStringList& types = SyncTypes();
    for (int i = 0; i < types.size(); ++i)
        if (types.at(i).compare(synchronization, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TApplicationSettings::TApplicationSettings(const QString& settingsFile,
                                           const ModelsDatabase& database, QObject* parent)
    : QObject(parent), store_(settingsFile), database_(database) {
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
    if (view && functionCaptions_)
        view->reshapeFunctionPanels(*functionCaptions_);
}
void TApplicationSettings::setMaintenanceRowsView(MaintenanceRowsView* view) {
    maintenanceRowsView_ = view;
    if (view && maintenanceRows_)
        view->reshapeMaintenanceRows(maintenanceRows_->first, maintenanceRows_->second);
}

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
    activeProfileId_ = -1;
    activeProfileName_.clear();
    autoSettings_ = true;
    comSpeed_.clear();
    comPort_.clear();
    const int syncIndex = active_.SyncIndex;
    active_ = ActiveSettings();
    active_.SyncIndex = syncIndex;
    setSyncIndex(SyncAuto);
}

void TApplicationSettings::LoadSettings() {
    ClearSettings();
    QString error;
    if (store_.load(&error)) {
        const QStringList key = ApplicationSettingsKey();
        activeProfileId_ = ReadInteger(store_, key, QStringLiteral("ActiveProfileID"), -1);
        activeProfileName_ = ReadString(store_, key, QStringLiteral("ActiveProfileName"), {});
        autoSettings_ = ReadBool(store_, key, QStringLiteral("AutoSettings"), true);
        comSpeed_ = ReadString(store_, key, QStringLiteral("ComSpeed"), {});
        comPort_ = ReadString(store_, key, QStringLiteral("ComPort"), {});
        for (const QString& subkey : SortedProfileSubkeys(store_.subkeys(ProfilesKey()))) {
            auto profile = std::make_unique<TProfiles>();
            profile->LoadFromRegistry(store_, subkey);
            AddProfile(std::move(profile));
        }
    }
    if (profiles_.empty()) {
        Ask().ShowMessage(QStringLiteral("Няма записани профили! Зареден е само Default Profile!"),
                          nullptr);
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
}

bool TApplicationSettings::SaveSettings() {
    const QStringList key = ApplicationSettingsKey();
    WriteInteger(store_, key, QStringLiteral("ActiveProfileID"), activeProfileId_);
    store_.writeString(key, QStringLiteral("ActiveProfileName"), activeProfileName_);
    WriteBool(store_, key, QStringLiteral("AutoSettings"), autoSettings_);
    store_.writeString(key, QStringLiteral("ComSpeed"), comSpeed_);
    store_.writeString(key, QStringLiteral("ComPort"), comPort_);
    // The store is rewritten as a whole, so the subkeys of profiles deleted or renamed since the
    // last save go rather than come back at the next load.
    store_.deleteKey(ProfilesKey());
    for (int i = 0; i < ProfileCount(); ++i)
        Profile(i).SaveToRegistry(store_, ProfileSubkeyName(i, Profile(i).ProfileName));
    QString error;
    if (!store_.save(&error)) {
        Ask().Problem(QStringLiteral("Настройките не могат да бъдат записани в ") + store_.path() +
                      QStringLiteral(" (") + error + QStringLiteral(")!"));
        return false;
    }
    return true;
}

bool TApplicationSettings::AddProfile(std::unique_ptr<TProfiles> profile) {
    const QString& name = profile->ProfileName;
    for (const auto& entry : profiles_) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            Ask().Problem(QStringLiteral("Профил с Име ") + name +
                          QStringLiteral(" вече съществува!"));
            return false;
        }
    }
    profiles_.emplace_back(name, std::move(profile));
    return true;
}

void TApplicationSettings::ChangeProfile(int position) {
    if (position < 0 || position >= ProfileCount() || !editorView_)
        return;
    if (position == 0 || position == activeProfileId_) {
        Ask().Problem(position == 0 ? QStringLiteral("Default Profile не може да бъде Променян!")
                                    : QStringLiteral("Активен Профил не може да бъде Променян!"));
        editorView_->writeProfileForm(Profile(position).WriteToForm());
        return;
    }
    QString error;
    if (!profiles_.at(position).second->ReadFromForm(editorView_->readProfileForm(), &error)) {
        Ask().Problem(error);
        return;
    }
    RefreshProfileList();
}

void TApplicationSettings::DeleteProfile(int position) {
    if (position < 0 || position >= ProfileCount())
        return;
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
    profiles_.erase(profiles_.begin() + position);
    if (position < activeProfileId_)
        --activeProfileId_;
    RefreshProfileList();
    Ask().Notice(QStringLiteral("Профил ") + name + QStringLiteral(" е изтрит!"));
}

void TApplicationSettings::ActivateProfile(int position) {
    if (position < 0 || position >= ProfileCount())
        return;
    for (auto& entry : profiles_)
        entry.first = entry.second->ProfileName;
    activeProfileId_ = position;
    activeProfileName_ = Profile(position).ProfileName;
    active_.ModelName.clear();
    RefreshProfileList();

    const TProfiles& profile = Profile(position);
    active_.Synchronization = profile.Synchronization;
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
    RefreshProfileList();
    emit activeSettingsChanged();
}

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
            setSyncIndex(SyncIndexOf(active_.Synchronization));
        }
    }
    RefreshProfileList();
}

void TApplicationSettings::RefreshProfileList() {
    const bool hasActive = activeProfileId_ >= 0 && activeProfileId_ < ProfileCount();
    if (editorView_) {
        const int selected = editorView_->selectedProfile();
        QStringList entries;
        for (const auto& entry : profiles_)
            entries.append(QStringLiteral("  ") + entry.second->ProfileName);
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
        activeProfileView_->setSyncTypeLabel(SyncTypes().value(active_.SyncIndex));
    }
}

} // namespace zrt::settings
