// TForm2, the key/user entry dialog of the users window: a key number and a name, in add or in
// edit mode. "Добави" (or Enter) takes the pair only when the users file can hold it; a refused
// pair leaves the dialog open with a message saying what to change.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace zrt::keys {

class TForm2 final : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    // Sets the dialog up; exec() follows.
    void PrepareAdd(int proposedKeyNumber);
    void PrepareEdit(int keyNumber, const QString& name);

    int KeyNumber() const;
    QString Name() const;

    QLabel* Panel1 = nullptr; // title
    QSpinBox* SpinEdit1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Добави"
    QPushButton* BitBtn2 = nullptr; // "Отказ"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AddClicked();
};

} // namespace zrt::keys
