// TForm21 ("-Проблеми и напомняния-"): which of the twelve problem and reminder conditions the
// controller has raised, read with command 22 when the window opens and on "Прочети". The boxes
// only show: the user cannot change them, yet they read plainly (a raised one in bold) and a
// screen reader reaches each. A view over ProblemsChain.
#pragma once

#include "config/core/ProblemsChain.h"
#include "config/ui/ChainWindow.h"

#include <array>

class QCheckBox;
class QLabel;
class QToolButton;

namespace zrt::config {

class TForm21 final : public ChainWindow {
    Q_OBJECT
public:
    // Registers the chain's decoder row.
    TForm21(link::CommLink& link, LinkGuard linkEstablished, QWidget* parent = nullptr);

    // The toolbar's "Пробл. и Напомняния": opens under the button and reads.
    void Execute(QWidget* underButton);

    ProblemsChain& Chain() { return *chain_; }
    // Condition n, 1 to 12.
    QCheckBox* ConditionBox(int n) const { return boxes_.at(static_cast<std::size_t>(n - 1)); }
    QLabel* StatusPanel() const { return Panel1; }

protected:
    // Reads at every opening.
    void Opened() override;

private:
    void ShowProblems();

    ProblemsChain* chain_;
    std::array<QCheckBox*, ProblemCount> boxes_{};
    QToolButton* SpeedButton1 = nullptr; // "Прочети   "
    QToolButton* SpeedButton3 = nullptr; // "Затвори"
    QLabel* Panel1 = nullptr;            // status bar
};

} // namespace zrt::config
