// TForm29 ("-Часовник-"): the computer's date and time beside the controller's. "Прочети" reads
// the controller's clock into its pickers, "Запиши" writes what they show, and "Синхронизирай с
// компютъра" makes them follow the computer's clock (Timer1, every 250 ms) until a read or a
// write. The pickers hold the years that the clock record can carry, 2000 to 2255. A view over
// ClockChain.
#pragma once

#include "ChainWindow.h"
#include "ClockChain.h"

class QCheckBox;
class QDateEdit;
class QTimeEdit;
class QTimer;
class QToolButton;

namespace zrt::config {

class TForm29 final : public ChainWindow {
    Q_OBJECT
public:
    // Registers the chain's decoder rows; Timer1 runs from here on.
    TForm29(link::CommLink& link, LinkGuard linkEstablished, QWidget* parent = nullptr);

    // The toolbar's "Часовник": opens under the button. Nothing is read until "Прочети".
    void Execute(QWidget* underButton);

    ClockChain& Chain() { return *chain_; }
    // What the controller's pickers show.
    ClockValue ControllerClock() const;
    void SetControllerClock(const ClockValue& value);

    QDateEdit* DateTimePicker1 = nullptr; // computer date
    QTimeEdit* DateTimePicker2 = nullptr; // computer time
    QCheckBox* CheckBox1 = nullptr;       // "Синхронизирай с компютъра"
    QDateEdit* DateTimePicker4 = nullptr; // controller date
    QTimeEdit* DateTimePicker3 = nullptr; // controller time
    QToolButton* SpeedButton1 = nullptr;  // "Прочети"
    QToolButton* SpeedButton2 = nullptr;  // "Запиши"
    QToolButton* SpeedButton3 = nullptr;  // "Затвори"
    QTimer* Timer1 = nullptr;             // follows the computer's clock

private:
    void FollowComputerClock();
    void ReadClicked();
    void WriteClicked();

    ClockChain* chain_;
};

} // namespace zrt::config
