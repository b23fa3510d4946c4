// TApplicationSettings: the one settings object of the program. It owns the profiles, keeps them
// in the settings store, and holds the active settings that every window reads: a copy of the
// active profile (ActivateProfile) or of the model record found for an identified controller
// (ApplyModel). Questions and refusals go through the dialog facade; the windows that show or
// are reshaped by the settings register as views.
#pragma once

#include "settings/ActiveSettings.h"
#include "settings/Profile.h"

#include <QObject>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zrt::platform {
class RegistryStore;
}

namespace zrt::settings {

class ModelsDatabase;
struct StoredProfiles;
struct MergedProfiles;
class ProfileEditorView;
class ActiveProfileView;
class FunctionPanelsView;
class MaintenanceRowsView;

class TApplicationSettings final : public QObject {
    Q_OBJECT
public:
    // The settings kept in `settingsFile`; the models database is the one the service menu
    // edits and must outlive this object. Starts with the Default Profile alone; LoadSettings
    // follows once the views are registered.
    TApplicationSettings(const QString& settingsFile, const ModelsDatabase& database,
                         QObject* parent = nullptr);
    ~TApplicationSettings() override;

    // Views (not owned; nullptr unregisters). A window that registers after the settings were
    // applied is reshaped at once as the last ActivateProfile or ApplyModel left the others.
    void setProfileEditorView(ProfileEditorView* view);
    void setActiveProfileView(ActiveProfileView* view);
    void setFunctionPanelsView(FunctionPanelsView* view);
    void setMaintenanceRowsView(MaintenanceRowsView* view);

    void LoadSettings();
    // Writes what this copy changed since its last load or save over the settings file as it is
    // now, under a lock, so that another copy's saved changes stay. False after a failed read or
    // write, which is reported and leaves the file as it was.
    bool SaveSettings();
    void ClearSettings();

    // Takes ownership; refused (problem message) when the name is taken, ignoring case.
    bool AddProfile(std::unique_ptr<TProfiles> profile);
    // Refused like AddProfile when the editor's name is that of another profile.
    void ChangeProfile(int position);
    void DeleteProfile(int position);
    void ActivateProfile(int position);
    void SetAutoSettings(bool on);
    void RefreshProfileList();
    // Copies the model record found for `code` into the active settings and reshapes the
    // windows; with no such or similar model, the Default Profile is activated.
    void ApplyModel(const QString& code);

    const ActiveSettings& Active() const { return active_; }
    int ActiveProfileID() const { return activeProfileId_; }
    const QString& ActiveProfileName() const { return activeProfileName_; }
    bool AutoSettings() const { return autoSettings_; }
    const QString& ComSpeed() const { return comSpeed_; }
    const QString& ComPort() const { return comPort_; }
    const QString& SettingsFile() const { return settingsFile_; }

    int ProfileCount() const { return static_cast<int>(profiles_.size()); }
    const TProfiles& Profile(int position) const { return *profiles_.at(position).profile; }
    // The entry name, which keeps a profile's old name after ChangeProfile until the next
    // ActivateProfile.
    const QString& ProfileEntryName(int position) const { return profiles_.at(position).name; }

    // The link type shared with the link layer, which keeps its own copy: the main window
    // passes syncIndexChanged on to it and writes the link's detections back with SetSyncIndex.
    int SyncIndex() const { return active_.SyncIndex; }
    void SetSyncIndex(int index);

signals:
    void syncIndexChanged(int index);
    // The active settings were replaced by a profile or a model record.
    void activeSettingsChanged();

private:
    struct ProfileEntry {
        QString name;
        std::unique_ptr<TProfiles> profile;
        // As the settings file held it at the last load or save; nothing for a profile added
        // since. A save tells this copy's changes by it.
        std::optional<TProfiles> stored;
    };
    // The application values as the last load or save left them.
    struct StoredValues {
        QString activeProfileName;
        bool autoSettings = true;
        QString comSpeed;
        QString comPort;
    };

    bool NameTaken(const QString& name, int except) const;
    void AppendProfile(std::unique_ptr<TProfiles> profile, std::optional<TProfiles> stored);
    // Moves the Default Profile to position 0, or puts one there when the file lacks it.
    void PutDefaultProfileFirst();
    // What a save compares against from now on.
    void RememberStored();
    // SaveSettings under the file's lock: nothing when the file was written, else the reason.
    std::optional<QString> WriteSettingsFile();
    // The active profile, counted in the merged profiles, and the values this copy changed; the
    // file's own values stay where this copy changed nothing.
    void WriteApplicationValues(platform::RegistryStore& store, const StoredProfiles& file,
                                const MergedProfiles& merged) const;
    void deriveForProfile();
    void applyModelRow(int row);
    void reshapeFunctionPanels(const QStringList& captions);
    void reshapeMaintenanceRows(const QList<bool>& criteria, const QList<bool>& counters);
    void setSyncIndex(int index);

    QString settingsFile_;
    const ModelsDatabase& database_;
    std::vector<ProfileEntry> profiles_;
    // The stored names of the profiles deleted since the last load or save.
    QStringList deletedNames_;
    StoredValues stored_;
    int activeProfileId_ = -1;
    QString activeProfileName_;
    bool autoSettings_ = true;
    QString comSpeed_;
    QString comPort_;
    ActiveSettings active_;

    ProfileEditorView* editorView_ = nullptr;
    ActiveProfileView* activeProfileView_ = nullptr;
    FunctionPanelsView* functionPanelsView_ = nullptr;
    MaintenanceRowsView* maintenanceRowsView_ = nullptr;
    // The last shape given to the windows, for windows that register later.
    std::optional<QStringList> functionCaptions_;
    std::optional<std::pair<QList<bool>, QList<bool>>> maintenanceRows_;
};

// Position of a link type text among "Net", "IButton", "RFID", "Auto", ignoring case; -1 if none.
int SyncIndexOf(const QString& synchronization);

} // namespace zrt::settings
