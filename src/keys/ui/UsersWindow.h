// TForm24, the users window: shows and edits the users list that lives here for the whole run,
// loads it from Users.lst at start and on request, saves it sorted by key number, and exchanges
// it with Users.csv. Other windows read the list through Users().
#pragma once

#include "keys/core/UsersList.h"

#include <QDialog>

class QLabel;
class QMenu;
class QTableView;
class QToolButton;

namespace zrt::keys {

class TForm2;

class TForm24 final : public QDialog {
    Q_OBJECT
public:
    explicit TForm24(QWidget* parent = nullptr);

    UsersList& Users() { return users_; }
    const UsersList& Users() const { return users_; }

    // The load at program start: Users.lst of the data folder, without asking.
    void ReadTableAtStart();
    // Places the window below the main window's toolbar, centred on the main window, and shows it
    // modally.
    void Execute(QWidget* mainWindow, QWidget* toolbar);

    // The operations of the buttons, the popup menu and the header.
    void AddUser();
    void EditUser();
    void DeleteUser();
    void ClearAll();
    void LoadTable();
    void SaveTable();
    void ExpToFile();
    void ImportToFile();
    void SortBy(SortColumn column);

    TForm2& EntryDialog() { return *entry_; }
    QLabel* Panel1 = nullptr; // title
    QTableView* StringGrid1 = nullptr;
    QToolButton* SpeedButton1 = nullptr; // "Добавяне"
    QToolButton* SpeedButton2 = nullptr; // "Редактиране"
    QToolButton* SpeedButton3 = nullptr; // "Изтриване"
    QToolButton* SpeedButton4 = nullptr; // "Зареждане"
    QToolButton* SpeedButton5 = nullptr; // "Запиши"
    QToolButton* SpeedButton6 = nullptr; // "Затвори"
    QToolButton* SpeedButton7 = nullptr; // "Експорт"
    QToolButton* SpeedButton8 = nullptr; // "Импорт"
    QMenu* PopupMenu1 = nullptr;

private:
    void BuildControls();
    // Reads a Users.lst into the cleared list and says what went wrong, if anything.
    void ReadTable(const QString& path);
    int CurrentRow() const;
    void MakeCurrent(int row);
    void ShowTitle(const char* state);

    UsersList users_;
    TForm2* entry_ = nullptr;
};

} // namespace zrt::keys
