// TForm22, the parameters window: a view over the parameters chain. It shows the timings, the
// key position list of the active settings, the unlock button and the 16 event kinds, passes the
// user's changes to the chain and runs its read on show and on "Прочети", its write on "Запиши".
#pragma once

#include "config/core/ParametersChain.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace zrt::settings {
class TApplicationSettings;
}

namespace zrt::config {

class TForm22 final : public QDialog, public ParametersListener {
    Q_OBJECT
public:
    TForm22(link::CommLink& link, std::function<bool()> linkEstablished, QWidget* parent = nullptr);

    // The settings object, created after this window: its key positions and keys in use fill
    // the list each time the window opens.
    void AttachSettings(const settings::TApplicationSettings& settings);

    // Opens the window with its top-left corner at the bottom-left corner of `underButton`,
    // modal, and reads the controller.
    void Execute(QWidget* underButton);

    ParametersChain& Chain() { return chain_; }

    // --- ParametersListener ------------------------------------------------------------
    void ShowEntries() override;
    void ShowStatus() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();
    void ConnectControls();

    ParametersChain chain_;
    const settings::TApplicationSettings* settings_ = nullptr;

    QComboBox* ComboBox1 = nullptr;
    QLineEdit* DBEditEh2 = nullptr;
    QLineEdit* DBEditEh1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QCheckBox* DBCheckBoxEh28 = nullptr;
    std::array<QCheckBox*, EventCount> eventBoxes_{};
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QLabel* Panel1 = nullptr;
};

} // namespace zrt::config
