// Views that record what the settings object shows, and the models databases the tests use.
#pragma once

#include "dialogs/core/ScriptedDialogs.h"
#include "settings/ModelsDatabase.h"
#include "settings/SettingsViews.h"

#include <QDir>
#include <gtest/gtest.h>

namespace zrt::settings::test {

// The form works both ways: a test can set it as if the user had typed it, and a later write
// replaces it. The counter shows a repeated write even when the form is unchanged.
struct RecordingEditorView : ProfileEditorView {
    int selected = -1;
    QStringList entries;
    bool autoChecked = false;
    QString activeLabel;
    ProfileForm form;
    int formWrites = 0;

    int selectedProfile() const override { return selected; }
    void setSelectedProfile(int position) override { selected = position; }
    void setProfileEntries(const QStringList& e) override { entries = e; }
    void setAutoSettingsChecked(bool checked) override { autoChecked = checked; }
    void setActiveProfileLabel(const QString& text) override { activeLabel = text; }
    ProfileForm readProfileForm() const override { return form; }
    void writeProfileForm(const ProfileForm& f) override {
        form = f;
        ++formWrites;
    }
};

// Only the profile label raises the counter; a new sync label leaves it alone.
struct RecordingMainView : ActiveProfileView {
    QString profileLabel;
    QString syncLabel;
    int updates = 0;
    void setProfileLabel(const QString& text) override {
        profileLabel = text;
        ++updates;
    }
    void setSyncTypeLabel(const QString& text) override { syncLabel = text; }
};

struct RecordingPanelsView : FunctionPanelsView {
    QStringList captions;
    int calls = 0;
    void reshapeFunctionPanels(const QStringList& c) override {
        captions = c;
        ++calls;
    }
};

// Both lists are replaced by every call, so they show the last call only, while the counter shows
// how many there were.
struct RecordingMaintenanceView : MaintenanceRowsView {
    QList<bool> criteria;
    QList<bool> counters;
    int calls = 0;
    void reshapeMaintenanceRows(const QList<bool>& c, const QList<bool>& b) override {
        criteria = c;
        counters = b;
        ++calls;
    }
};

inline QString ShippedModelsFile() {
    return QDir(QStringLiteral(ZRT_SHIPPED_DATA_DIR)).filePath(QStringLiteral("ZRT.ini"));
}

// Installs dialogs of its own for the read, so a message shown here does not land in the calling
// test's recorder. A failed read marks the test as failed but still returns the database.
inline ModelsDatabase ShippedModels() {
    dialogs::ScriptedDialogs quiet;
    dialogs::ScopedDialogs installed(quiet);
    ModelsDatabase database;
    EXPECT_TRUE(database.ReadSettingsFromIniFile(ShippedModelsFile()));
    return database;
}

// A grid from rows of cells; missing cells are empty.
inline void Fill(Grid& grid, const QList<QStringList>& rows) {
    // The first list becomes row 0, the heading, so the heading counts as a row. Only the number
    // of rows is set here, and the width stays that of the grid passed in.
    grid.resize(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            grid.set(r, c, rows.at(r).at(c));
}

} // namespace zrt::settings::test
