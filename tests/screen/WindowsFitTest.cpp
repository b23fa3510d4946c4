// Every window of ZRT_ZEVE and keycopy, opened as a technician opens it, on a laptop's screen
// (the size comes from the platform's screen, ZRT_TEST_SCREEN names it): its frame, with room for
// a title bar, lies within the screen, and every button and caption on it lies whole within the
// window. ZRT_ZEVE runs with the model that shows the most rows (A100-0100: 24 functions, every
// maintenance row).
#include "app/MainWindow.h"
#include "app/ProgramStart.h"
#include "dialogs/core/ScriptedDialogs.h"
#include "dialogs/ui/MessageDialog.h"
#include "dialogs/ui/WaitDialog.h"
#include "keycopy/MainFormF.h"
#include "platform/PosixSerialPort.h"
#include "settings/ApplicationSettings.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace zrt::test {
namespace {

// The window manager's title bar, which the virtual screen does not draw.
constexpr int TitleBarAllowance = 32;

bool Serve(const std::function<bool()>& done, int timeoutMs = 15000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

std::string Describe(const QRect& r) {
    return QStringLiteral("%1x%2 at %3,%4")
        .arg(r.width())
        .arg(r.height())
        .arg(r.x())
        .arg(r.y())
        .toStdString();
}

std::string NameOf(const QWidget* widget) {
    const QString text = widget->property("text").toString().trimmed();
    return (widget->objectName() + (text.isEmpty() ? QString() : " \"" + text + "\""))
        .toStdString();
}

// The width a control needs to show its text whole. A push button's own hint adds the style's
// least width, which a button with a short caption need not have.
int NeededWidth(const QWidget* control) {
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        QString text = button->text();
        text.remove(u'&');
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        return button->fontMetrics().horizontalAdvance(text) + icon + 8;
    }
    return control->minimumSizeHint().width();
}

// The window's frame lies on the screen, each visible button and caption lies whole within the
// window, and neither is squeezed below what it needs to show its text.
void ExpectWhollyOnScreen(QWidget* window, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(window->isVisible());
    const QRect screen = window->screen()->geometry();
    QRect frame = window->frameGeometry();
    frame.setBottom(frame.bottom() + std::max(0, TitleBarAllowance - (window->y() - frame.y())));
    EXPECT_TRUE(screen.contains(frame))
        << what << ": frame " << Describe(frame) << " on a screen of " << Describe(screen);

    QList<QWidget*> controls;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        controls.append(button);
    for (QLabel* label : window->findChildren<QLabel*>())
        controls.append(label);
    for (QWidget* control : controls) {
        if (!control->isVisibleTo(window) || control->window() != window ||
            qobject_cast<QAbstractItemView*>(control->parentWidget()) ||
            (control->parentWidget() &&
             qobject_cast<QAbstractItemView*>(control->parentWidget()->parentWidget())))
            continue;
        // A control in a scroll area counts where scrolling brings it.
        for (QWidget* up = control->parentWidget(); up != nullptr && up != window;
             up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up)) {
                area->ensureWidgetVisible(control, 0, 0);
                QCoreApplication::processEvents();
            }
        }
        const QRect inWindow(control->mapTo(window, QPoint(0, 0)), control->size());
        EXPECT_TRUE(window->rect().contains(inWindow))
            << NameOf(control) << " at " << Describe(inWindow) << " in a window of "
            << Describe(window->rect());
        const auto* label = qobject_cast<QLabel*>(control);
        if (label != nullptr && (label->wordWrap() || label->text().isEmpty()))
            continue;
        if (label == nullptr && control->property("text").toString().isEmpty())
            continue;
        EXPECT_GE(control->width(), NeededWidth(control))
            << NameOf(control) << " is cut: " << control->width() << " of " << NeededWidth(control)
            << " pixels";
    }
}

// The visible top-level windows, message and wait boxes left out.
QList<QWidget*> OpenWindows() {
    QList<QWidget*> open;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->objectName() != QStringLiteral("OKBottomDlg") &&
            widget->objectName() != QStringLiteral("Form28"))
            open.append(widget);
    }
    return open;
}

void Close(QWidget* window) {
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->done(QDialog::Rejected);
    else
        window->close();
}

// Presses `button`, waits for the window it opens (shown or run modally), checks it, runs
// `inside` while it is up (to open the windows it opens) and closes it.
void CheckWindowOpenedBy(QAbstractButton* button, const std::string& what,
                         const std::function<void(QWidget*)>& inside = {}) {
    ASSERT_NE(button, nullptr) << what;
    ASSERT_TRUE(button->isEnabled()) << what;
    const QList<QWidget*> before = OpenWindows();
    bool checked = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* window : OpenWindows()) {
            if (before.contains(window) || checked)
                continue;
            poll.stop();
            checked = true;
            ExpectWhollyOnScreen(window, what);
            if (inside)
                inside(window);
            Close(window);
        }
    });
    poll.start();
    QTimer::singleShot(0, button, &QAbstractButton::click);
    EXPECT_TRUE(Serve([&] { return checked; })) << what << ": no window came up";
    // A window run modally returns to the loop of the press before the next one opens.
    Serve([] { return false; }, 100);
}

QAbstractButton* ButtonCaptioned(QWidget* window, const QString& caption) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(window) && button->text().trimmed() == caption)
            return button;
    }
    return nullptr;
}

class WindowsFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString expected = qEnvironmentVariable("ZRT_TEST_SCREEN");
        const QSize size = QGuiApplication::primaryScreen()->size();
        if (!expected.isEmpty()) {
            ASSERT_EQ(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), expected)
                << "the platform did not take the screen's size";
        }
    }
};

TEST_F(WindowsFitTest, EveryWindowOfZrtZeve) {
    QTemporaryDir folder;
    const QString dataDir = folder.filePath("data");
    ASSERT_TRUE(QDir().mkpath(dataDir));
    ASSERT_TRUE(QFile::copy(ZRT_TEST_DATA_DIR "/ZRT.ini", dataDir + "/ZRT.ini"));
    QFile::setPermissions(dataDir + "/ZRT.ini", QFile::ReadOwner | QFile::WriteOwner);
    app::ProgramStart program({QString(), dataDir, folder.filePath("settings.ini")});
    dialogs::ScriptedDialogs scripted;
    dialogs::ScopedDialogs quiet(scripted);
    app::TForm1& main = program.MainWindow();
    main.show();
    ASSERT_TRUE(Serve([&] { return main.isVisible(); }));
    ExpectWhollyOnScreen(&main, "main window");
    program.Settings().ApplyModel(QStringLiteral("A100-0100"));

    for (const app::ToolbarButton& entry : app::ToolbarButtons) {
        if (entry.action == app::ToolbarAction::Help || entry.action == app::ToolbarAction::Exit)
            continue;
        const std::string what = entry.caption;
        QAbstractButton* button = main.Controls().toolbarButton(entry.action);
        std::function<void(QWidget*)> inside;
        if (entry.action == app::ToolbarAction::Users) {
            inside = [](QWidget* users) {
                CheckWindowOpenedBy(ButtonCaptioned(users, QStringLiteral("Добавяне")),
                                    "users' entry dialog");
            };
        } else if (entry.action == app::ToolbarAction::Memory) {
            inside = [](QWidget* events) {
                CheckWindowOpenedBy(ButtonCaptioned(events, QStringLiteral("Архив")),
                                    "event archive", [](QWidget* archive) {
                                        CheckWindowOpenedBy(
                                            ButtonCaptioned(archive, QStringLiteral("Обекти")),
                                            "fleet");
                                    });
            };
        } else if (entry.action == app::ToolbarAction::ServiceMenu) {
            inside = [](QWidget* menu) {
                auto* models = menu->findChild<QAbstractItemView*>(QStringLiteral("StringGrid1"));
                ASSERT_NE(models, nullptr);
                models->setCurrentIndex(models->model()->index(1, 1));
                CheckWindowOpenedBy(ButtonCaptioned(menu, QStringLiteral("Редактирай")),
                                    "model editor");
                auto* tabs = menu->findChild<QTabWidget*>();
                ASSERT_NE(tabs, nullptr);
                tabs->setCurrentIndex(1);
                ExpectWhollyOnScreen(menu, "service menu, second tab");
                auto* tables = menu->findChild<QAbstractItemView*>(QStringLiteral("StringGrid2"));
                ASSERT_NE(tables, nullptr);
                tables->setCurrentIndex(tables->model()->index(1, 2));
                CheckWindowOpenedBy(ButtonCaptioned(menu, QStringLiteral("Редактиране")),
                                    "function table editor");
                tabs->setCurrentIndex(0);
            };
        }
        CheckWindowOpenedBy(button, what, inside);
    }

    auto* history = main.findChild<QWidget*>(QStringLiteral("Form31"));
    ASSERT_NE(history, nullptr);
    history->show();
    ExpectWhollyOnScreen(history, "communication history");
    history->close();

    // The message dialog with a long message, and the wait dialog, over the main window.
    dialogs::MessageDialog message(&main);
    QTimer::singleShot(50, &message, [&] {
        ExpectWhollyOnScreen(&message, "message dialog");
        message.reject();
    });
    message.Execute({dialogs::MessageKind::Question,
                     QStringLiteral("Да"),
                     QStringLiteral("Отказ"),
                     {},
                     QStringLiteral("ВНИМАНИЕ!\n\rЩе бъде отбелязано за направена\n\r"
                                    "Профилактика\n\rЖелате ли да продължите?")},
                    &main);
    dialogs::WaitDialog wait(&main);
    wait.execute(&main);
    ASSERT_TRUE(Serve([&] { return wait.isVisible(); }));
    ExpectWhollyOnScreen(&wait, "wait dialog");
    wait.CloseWait();
}

TEST_F(WindowsFitTest, TheKeycopyWindow) {
    keycopy::TMainFormF window(std::make_unique<platform::PosixSerialPort>(),
                               {QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")});
    window.show();
    ASSERT_TRUE(Serve([&] { return window.isVisible(); }));
    ExpectWhollyOnScreen(&window, "keycopy");
}

} // namespace
} // namespace zrt::test
