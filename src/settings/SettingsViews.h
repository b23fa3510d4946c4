// The windows that show or are reshaped by the settings implement these and register with the
// settings object; the settings never know the windows themselves.
#pragma once

#include "settings/ProfileForm.h"

#include <QList>
#include <QStringList>

namespace zrt::settings {

// The profile tab of the service menu: the profile list box, the automatic recognition check
// box, the active-profile label and the profile editor.
class ProfileEditorView {
public:
    virtual ~ProfileEditorView() = default;
    // Selected entry of the list box, -1 for none.
    virtual int selectedProfile() const = 0;
    virtual void setSelectedProfile(int position) = 0;
    // Replaces the entries ("  name", or "* name" for the active one) without selecting.
    virtual void setProfileEntries(const QStringList& entries) = 0;
    virtual void setAutoSettingsChecked(bool checked) = 0;
    virtual void setActiveProfileLabel(const QString& text) = 0;
    virtual ProfileForm readProfileForm() const = 0;
    virtual void writeProfileForm(const ProfileForm& form) = 0;
};

// The main window's profile label and link type label.
class ActiveProfileView {
public:
    virtual ~ActiveProfileView() = default;
    virtual void setProfileLabel(const QString& text) = 0;
    virtual void setSyncTypeLabel(const QString& text) = 0;
};

// The programmable functions window: panel k (Panel_P00 to Panel_P23) shows captions[k] when
// k < captions.size() and is hidden otherwise; a hidden panel's check box keeps its state.
class FunctionPanelsView {
public:
    virtual ~FunctionPanelsView() = default;
    virtual void reshapeFunctionPanels(const QStringList& captions) = 0;
};

// The maintenance window: criterion row CR(i + 1) is shown exactly when criteria[i] is true
// (10 rows), counter row BR(j + 1) when counters[j] is true (13 rows).
class MaintenanceRowsView {
public:
    virtual ~MaintenanceRowsView() = default;
    virtual void reshapeMaintenanceRows(const QList<bool>& criteria,
                                        const QList<bool>& counters) = 0;
};

} // namespace zrt::settings
