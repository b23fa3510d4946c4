// TForm20 ("-Настройки-"): the controller's 24 programmable functions as check boxes, one to a
// panel Panel_P00 … Panel_P23, read when the window opens and written back on request. A view
// over FunctionsChain. The active profile or the identified model shows, hides and captions the
// panels through FunctionPanelsView; a hidden row keeps its box, so its bit is still read and
// still written back.
#pragma once

#include "config/core/FunctionsChain.h"
#include "config/ui/ChainWindow.h"
#include "settings/SettingsViews.h"

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QToolButton;

namespace zrt::settings {
class TApplicationSettings;
}

namespace zrt::config {

class TForm20 final : public ChainWindow, public settings::FunctionPanelsView {
    Q_OBJECT
public:
    // Registers the chain's decoder rows.
    TForm20(link::CommLink& link, LinkGuard linkEstablished, QWidget* parent = nullptr);
    ~TForm20() override;

    // The settings say how many functions there are, and reshape the panels from now on.
    void AttachSettings(settings::TApplicationSettings& settings);

    // The toolbar's "Програмируеми Функции": refused when the active settings hold no functions;
    // otherwise the boxes are cleared and the window opens under the button and reads.
    void Execute(QWidget* underButton);

    FunctionsChain& Chain() { return *chain_; }
    QCheckBox* FunctionBox(int n) const { return boxes_.at(static_cast<std::size_t>(n)); }
    QFrame* FunctionPanel(int n) const { return panels_.at(static_cast<std::size_t>(n)); }
    QLabel* StatusPanel() const { return Panel1; }

    // --- FunctionPanelsView ----------------------------------------------------------------
    void reshapeFunctionPanels(const QStringList& captions) override;

protected:
    // Reads at every opening.
    void Opened() override;

private:
    void BuildControls();
    void ShowFunction(int n, bool on);
    void ShowStatus(CurrentSettingsStatus status);

    FunctionsChain* chain_;
    settings::TApplicationSettings* settings_ = nullptr;
    std::array<QFrame*, FunctionCount> panels_{};
    std::array<QCheckBox*, FunctionCount> boxes_{};
    QToolButton* SpeedButton1 = nullptr; // "Прочети"
    QToolButton* SpeedButton2 = nullptr; // "Запиши"
    QToolButton* SpeedButton3 = nullptr; // "Затвори"
    QLabel* Panel1 = nullptr;            // status bar
};

} // namespace zrt::config
