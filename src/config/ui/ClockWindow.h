// TForm29 ("-Часовник-"): the computer's date and time beside the controller's. "Прочети" reads
// the controller's clock into its pickers, "Запиши" writes what they show, and "Синхронизирай с
// компютъра" makes them follow the computer's clock (Timer1, every 250 ms) until a read or a
// write. The pickers hold the years that the clock record can carry, 2000 to 2255. Beside the
// controller's time, how far its clock is from the computer's, kept current while the window is
// open. A view over ClockChain.
#pragma once

#include "config/core/ClockChain.h"
#include "config/ui/ChainWindow.h"

#include <QElapsedTimer>
#include <optional>

class QCheckBox;
class QLabel;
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
    QLabel* DifferenceLabel = nullptr; // "Разлика: +9 сек.", once the clock is read or set
    QTimer* Timer1 = nullptr;          // follows the computer's clock

private:
    void FollowComputerClock();
    // The controller's clock was `value` just now (read or set).
    void MarkControllerClock(const ClockValue& value);
    void ShowDifference();
    void ReadClicked();
    void WriteClicked();

    ClockChain* chain_;
    // The controller's clock when it was last read or set, and the time since on a clock that
    // the computer's clock being set does not move: together they give the controller's clock
    // now, to set against the computer's.
    std::optional<QDateTime> controllerMark_;
    QElapsedTimer sinceMark_;
};

} // namespace zrt::config
