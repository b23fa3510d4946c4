// TForm23, the maintenance window: a view over the maintenance chain. Its criterion rows CR1 to
// CR10 and counter rows BR1 to BR13 each show one read-only edit; the model applied by the
// settings decides which rows are shown. Reads on show, on its two read buttons, and sends the
// three service requests from its service buttons.
#pragma once

#include "config/core/MaintenanceChain.h"
#include "settings/SettingsViews.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>

class QLineEdit;
class QToolButton;

namespace zrt::settings {
class TApplicationSettings;
}

namespace zrt::config {

class TForm23 final : public QDialog,
                      public MaintenanceListener,
                      public settings::MaintenanceRowsView {
    Q_OBJECT
public:
    TForm23(link::CommLink& link, std::function<bool()> linkEstablished, QWidget* parent = nullptr);
    ~TForm23() override;

    // The settings reshape the rows for the model they apply, until the window goes.
    void AttachSettings(settings::TApplicationSettings& settings);

    // Opens the window modal below the main window's toolbar, centred on the main window and
    // never left of the screen's left edge, and reads the controller.
    void Execute(QWidget* mainWindow, QWidget* toolbar);

    MaintenanceChain& Chain() { return chain_; }

    // --- MaintenanceListener -----------------------------------------------------------
    void ShowFields() override;
    void FocusWindow() override;

    // --- settings::MaintenanceRowsView -------------------------------------------------
    void reshapeMaintenanceRows(const QList<bool>& criteria, const QList<bool>& counters) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();

    MaintenanceChain chain_;
    QPointer<settings::TApplicationSettings> settings_;
    std::array<QLineEdit*, MaintenanceFieldCount> edits_{};
    std::array<QWidget*, CriteriaCount> criterionRows_{};
    std::array<QWidget*, CountersCount> counterRows_{};
};

} // namespace zrt::config
