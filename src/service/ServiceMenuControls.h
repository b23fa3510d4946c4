// The controls of the service menu (TForm5), named as the program names them, laid out once on
// its two tabs. The window class holds the behaviour; this file holds only the build of the form.
#pragma once

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace zrt::service {

class GridTableModel;
class ProfileListBox;

struct ServiceMenuControls {
    QTabWidget* PageControl1 = nullptr;

    // Group "Профили".
    ProfileListBox* ComboBox6 = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QLabel* Label8 = nullptr;             // active profile
    QPushButton* SpeedButton1 = nullptr;  // "Презареди"
    QPushButton* SpeedButton2 = nullptr;  // "Запиши"
    QPushButton* SpeedButton5 = nullptr;  // "Активирай Профил"
    QPushButton* SpeedButton20 = nullptr; // "Изтриване на Профил"

    // Group "Настройки на профил ": the profile editor.
    QLineEdit* Edit1 = nullptr;
    QComboBox* ComboBox1 = nullptr;       // link type
    QComboBox* ComboBox2 = nullptr;       // key length
    QComboBox* ComboBox3 = nullptr;       // maximum keys
    QComboBox* ComboBox4 = nullptr;       // used keys
    QComboBox* ComboBox5 = nullptr;       // programmable functions
    QCheckBox* CheckBox1 = nullptr;       // "Проблеми и напомняния"
    QCheckBox* CheckBox2 = nullptr;       // "Часовник"
    QCheckBox* CheckBox3 = nullptr;       // "Параметри"
    QCheckBox* CheckBox4 = nullptr;       // "Профилактика"
    QCheckBox* CheckBox5 = nullptr;       // "Памет"
    QPushButton* SpeedButton13 = nullptr; // "Добави"
    QPushButton* SpeedButton14 = nullptr; // "Изчисти"
    QPushButton* SpeedButton15 = nullptr; // "Промени"

    // Group "Списък на моделите".
    QPushButton* SpeedButton3 = nullptr;  // "копирай настройките в Профил"
    QLineEdit* MaskEdit1 = nullptr;       // filter
    QLineEdit* Edit2 = nullptr;           // search
    QPushButton* SpeedButton16 = nullptr; // "Търси"
    QPushButton* SpeedButton19 = nullptr; // "Активирай Профил За Модел"
    QTableView* StringGrid1 = nullptr;
    QPushButton* SpeedButton4 = nullptr;  // "Зареди"
    QPushButton* SpeedButton8 = nullptr;  // "Запиши"
    QPushButton* SpeedButton17 = nullptr; // "Редактирай"
    QPushButton* SpeedButton21 = nullptr; // "Копирай"
    QPushButton* SpeedButton6 = nullptr;  // "Добави"
    QPushButton* SpeedButton7 = nullptr;  // "Изтрии"
    QPushButton* SpeedButton10 = nullptr; // "Изчисти"

    // The second tab.
    QTableView* StringGrid2 = nullptr;    // programmable-function tables
    QPushButton* SpeedButton9 = nullptr;  // "Редактиране"
    QPushButton* SpeedButton22 = nullptr; // "Копирай"
    QPushButton* SpeedButton23 = nullptr; // "Нов"
    QTableView* StringGrid3 = nullptr;    // maintenance criteria and counters
    QTableView* StringGrid4 = nullptr;    // key memory layouts
    QPushButton* SpeedButton11 = nullptr; // "Презареди"

    // Bottom: both only close the window.
    QPushButton* BitBtn1 = nullptr; // "Запази"
    QPushButton* BitBtn2 = nullptr; // "Затвори"
};

// The grids' models, in the order of the database's tables.
struct ServiceMenuGrids {
    GridTableModel* models;
    GridTableModel* programFunctions;
    GridTableModel* prophylaxis;
    GridTableModel* keysScheme;
};

ServiceMenuControls BuildServiceMenuControls(QDialog* form, const ServiceMenuGrids& grids);

} // namespace zrt::service
