// TForm3: the About window with the program's artwork and version. It closes on a click almost
// anywhere, on Escape and when it loses the focus.
#pragma once

#include <QDialog>

namespace zrt::dialogs {

class AboutWindow final : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);

    // Places the window just below the main window's toolbar, centred on the main window, and
    // shows it modally.
    void Execute(QWidget* mainWindow, QWidget* toolbar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void closeOnClick(QWidget* widget);
};

} // namespace zrt::dialogs
