// The controls of the keys window (TForm30), named as the program names them, laid out once in
// numbered panels. The window class holds the behaviour; this file only builds the form.
#pragma once

#include <array>

class QComboBox;
class QLineEdit;
class QSpinBox;
class QTimer;
class QToolButton;
class QWidget;

namespace zrt::keys {

struct KeysWindowControls {
    QToolButton* SpeedButton1 = nullptr;  // key counts
    QToolButton* SpeedButton2 = nullptr;  // check a position
    QToolButton* SpeedButton3 = nullptr;  // erase a key
    QToolButton* SpeedButton12 = nullptr; // erase a range
    QToolButton* SpeedButton4 = nullptr;  // replace a key
    QToolButton* SpeedButton5 = nullptr;  // change a status
    QToolButton* SpeedButton6 = nullptr;  // add a key
    QToolButton* SpeedButton7 = nullptr;  // write a key at a position
    QToolButton* SpeedButton8 = nullptr;  // erase all keys
    QToolButton* SpeedButton9 = nullptr;  // identify the key at the reader
    QToolButton* SpeedButton10 = nullptr; // write the master key
    QToolButton* SpeedButton11 = nullptr; // close

    QLineEdit* Edit1 = nullptr; // total keys
    QLineEdit* Edit4 = nullptr; // active keys
    QLineEdit* Edit2 = nullptr; // type (check)
    QLineEdit* Edit3 = nullptr; // status (check)
    QLineEdit* Edit5 = nullptr; // type (identify)
    QLineEdit* Edit6 = nullptr; // status (identify)

    QSpinBox* SpinEdit1 = nullptr; // check
    QSpinBox* SpinEdit2 = nullptr; // erase
    QSpinBox* SpinEdit3 = nullptr; // replace
    QSpinBox* SpinEdit4 = nullptr; // status
    QSpinBox* SpinEdit5 = nullptr; // write at position
    QSpinBox* SpinEdit6 = nullptr; // identified key, read-only
    QSpinBox* SpinEdit7 = nullptr; // range from
    QSpinBox* SpinEdit8 = nullptr; // range to

    QComboBox* ComboBox1 = nullptr; // names beside SpinEdit2 (tag 1)
    QComboBox* ComboBox2 = nullptr; // names beside SpinEdit3 (tag 2)
    QComboBox* ComboBox3 = nullptr; // names beside SpinEdit4 (tag 3)
    QComboBox* ComboBox4 = nullptr; // status choice

    QTimer* Timer1 = nullptr; // the one-shot notice timer

    // The three name lists by tag 1, 2, 3, and the spin edits they are coupled with.
    std::array<QComboBox*, 3> nameLists() const { return {ComboBox1, ComboBox2, ComboBox3}; }
    std::array<QSpinBox*, 3> coupledSpins() const { return {SpinEdit2, SpinEdit3, SpinEdit4}; }
};

KeysWindowControls BuildKeysWindowControls(QWidget* form);

} // namespace zrt::keys
