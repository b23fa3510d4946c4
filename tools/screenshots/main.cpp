// zrt-screenshots: pictures of the real windows of ZRT_ZEVE and keycopy, taken against the
// simulator for the user guide and the README. ZRT_ZEVE's windows are opened through their
// toolbar buttons, so a window that joins the toolbar is pictured without a change here; a button
// still without a window is skipped and named. Run by scripts/screenshots.sh.
#include "Tour.h"
#include "ZrtVersion.h"
#include "app/MainWindow.h"
#include "app/ProgramStart.h"
#include "app/ToolbarButtons.h"
#include "keycopy/MainFormF.h"
#include "platform/PosixSerialPort.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>
#include <cstdio>
#include <memory>

namespace {

using zrt::app::ToolbarAction;
using zrt::screenshots::Tour;

// How long a window must stay without a message or wait box, and without new table rows, before
// its reads count as done.
constexpr int SettleMs = 1500;
constexpr int WindowTimeoutMs = 10000;
constexpr int ReadTimeoutMs = 120000;

// The picture's name of each toolbar window; the toolbar's own actions have none.
QString PictureName(ToolbarAction action) {
    switch (action) {
    case ToolbarAction::Keys:
        return QStringLiteral("keys");
    case ToolbarAction::Clock:
        return QStringLiteral("clock");
    case ToolbarAction::Functions:
        return QStringLiteral("functions");
    case ToolbarAction::ProblemsAndReminders:
        return QStringLiteral("problems");
    case ToolbarAction::Parameters:
        return QStringLiteral("parameters");
    case ToolbarAction::Maintenance:
        return QStringLiteral("maintenance");
    case ToolbarAction::Users:
        return QStringLiteral("users");
    case ToolbarAction::Memory:
        return QStringLiteral("events");
    case ToolbarAction::Overview:
        return QStringLiteral("overview");
    case ToolbarAction::About:
        return QStringLiteral("about");
    case ToolbarAction::ServiceMenu:
        return QStringLiteral("service");
    case ToolbarAction::Help:
    case ToolbarAction::Exit:
        break;
    }
    return {};
}

bool Exposed(const QWidget* window) {
    return window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
}

int TableRows(const QWidget* window) {
    const auto* view = window ? window->findChild<QAbstractItemView*>() : nullptr;
    return view && view->model() ? view->model()->rowCount() : 0;
}

QAbstractButton* ExactButton(QWidget* window, const QString& caption) {
    QAbstractButton* button = Tour::FindButton(window, caption);
    return button && button->text().trimmed() == caption ? button : nullptr;
}

// One window of the walk: opened by a button, pictured, closed. Every step of a window whose
// button is missing or disabled, or that did not come up, does nothing.
struct Visit {
    QString name;
    std::shared_ptr<Visit> owner; // the window whose button opens this one, if any
    QPointer<QWidget> window;
    bool skipped = false;
    QElapsedTimer clock; // since the window was asked for, or since the last action in it
    int rows = -1;
};
using VisitPtr = std::shared_ptr<Visit>;

// Waits until the window's work has settled: no box for a while and no new table rows.
void AwaitSettled(Tour& tour, const VisitPtr& visit, const QString& what) {
    tour.Then(
        what,
        [&tour, visit] {
            if (visit->skipped)
                return true;
            const int rows = TableRows(visit->window);
            if (rows != visit->rows) {
                visit->rows = rows;
                visit->clock.restart();
            }
            return visit->clock.elapsed() >= SettleMs && tour.Quiet(SettleMs);
        },
        ReadTimeoutMs);
}

VisitPtr Open(Tour& tour, const QString& name, std::function<QAbstractButton*()> findButton,
              const QString& missingText, const VisitPtr& owner = nullptr) {
    auto visit = std::make_shared<Visit>();
    visit->name = name;
    visit->owner = owner;
    tour.Then(QStringLiteral("open ") + name, [&tour, visit, findButton, missingText] {
        if (visit->owner && visit->owner->skipped) {
            visit->skipped = true;
            return true;
        }
        QAbstractButton* button = findButton();
        if (button == nullptr || !button->isEnabled()) {
            visit->skipped = true;
            tour.Note(QStringLiteral("skipped %1: %2").arg(visit->name, missingText));
            return true;
        }
        tour.RememberWindows();
        Tour::PressLater(button);
        visit->clock.start();
        return true;
    });
    tour.Then(
        QStringLiteral("window of ") + name,
        [&tour, visit] {
            if (visit->skipped)
                return true;
            visit->window = tour.NewWindow();
            if (visit->window && Exposed(visit->window)) {
                visit->clock.restart();
                return true;
            }
            if (visit->clock.elapsed() > WindowTimeoutMs && tour.Quiet(SettleMs)) {
                visit->skipped = true;
                tour.Note(QStringLiteral("skipped %1: no window came up").arg(visit->name));
                return true;
            }
            return false;
        },
        WindowTimeoutMs + ReadTimeoutMs);
    AwaitSettled(tour, visit, QStringLiteral("reads of ") + name);
    return visit;
}

void Act(Tour& tour, const VisitPtr& visit, const QString& what,
         std::function<void(QWidget*)> action) {
    tour.Then(what, [visit, action] {
        if (visit->skipped || !visit->window)
            return true;
        action(visit->window);
        visit->clock.restart();
        return true;
    });
    AwaitSettled(tour, visit, what + QStringLiteral(" done"));
}

void Picture(Tour& tour, const VisitPtr& visit, const QString& name) {
    tour.Then(QStringLiteral("picture ") + name, [&tour, visit, name] {
        if (!visit->skipped && visit->window)
            tour.Shoot(visit->window, name);
        return true;
    });
}

void Close(Tour& tour, const VisitPtr& visit) {
    tour.Then(QStringLiteral("close ") + visit->name, [visit] {
        if (visit->skipped || !visit->window || !visit->window->isVisible())
            return true;
        if (auto* dialog = qobject_cast<QDialog*>(visit->window.data()))
            dialog->done(QDialog::Rejected);
        else
            visit->window->close();
        return true;
    });
    tour.Then(QStringLiteral("closed ") + visit->name,
              [visit] { return visit->skipped || !visit->window || !visit->window->isVisible(); });
}

// A window opened by a button of a window that the walk has opened.
VisitPtr OpenFrom(Tour& tour, const VisitPtr& owner, const QString& caption, const QString& name) {
    return Open(
        tour, name, [owner, caption] { return Tour::FindButton(owner->window, caption); },
        QStringLiteral("no \"%1\" button in %2").arg(caption, owner->name), owner);
}

// A few holders of keys, entered through the entry dialog, so that the keys window and the event
// memory show names.
void EnterUsers(Tour& tour, const VisitPtr& users) {
    const QStringList names{QStringLiteral("Иван Петров"), QStringLiteral("Мария Георгиева"),
                            QStringLiteral("Сервизен ключ")};
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString name = names[i];
        VisitPtr entry =
            OpenFrom(tour, users, QStringLiteral("Добавяне"), QStringLiteral("users-entry"));
        Act(tour, entry, QStringLiteral("name"), [name](QWidget* dialog) {
            if (auto* field = dialog->findChild<QLineEdit*>())
                field->setText(name);
        });
        if (i == 0)
            Picture(tour, entry, QStringLiteral("users-entry"));
        Act(tour, entry, QStringLiteral("add"), [](QWidget* dialog) {
            if (QAbstractButton* add = ExactButton(dialog, QStringLiteral("Добави")))
                Tour::PressLater(add);
        });
        Close(tour, entry);
    }
}

void VisitServiceEditors(Tour& tour, const VisitPtr& service) {
    VisitPtr modelEditor = OpenFrom(tour, service, QStringLiteral("Редактирай"),
                                    QStringLiteral("service-model-editor"));
    Picture(tour, modelEditor, QStringLiteral("service-model-editor"));
    Close(tour, modelEditor);

    Act(tour, service, QStringLiteral("second tab"), [](QWidget* window) {
        if (auto* tabs = window->findChild<QTabWidget*>())
            tabs->setCurrentIndex(1);
        // The editor opens on the table at the grid's cursor, so the cursor leaves column 0.
        if (auto* grid = window->findChild<QAbstractItemView*>(QStringLiteral("StringGrid2")))
            grid->setCurrentIndex(grid->model()->index(1, 2));
    });
    Picture(tour, service, QStringLiteral("service-tables"));
    VisitPtr tableEditor = OpenFrom(tour, service, QStringLiteral("Редактиране"),
                                    QStringLiteral("service-function-editor"));
    Picture(tour, tableEditor, QStringLiteral("service-function-editor"));
    Close(tour, tableEditor);
    Act(tour, service, QStringLiteral("first tab"), [](QWidget* window) {
        if (auto* tabs = window->findChild<QTabWidget*>())
            tabs->setCurrentIndex(0);
    });
}

// Reads that a window does not start by itself when it opens.
void PressReadButton(QWidget* window) {
    for (const QString& caption : {QStringLiteral("Прочети"), QStringLiteral("Провери общият"),
                                   QStringLiteral("Четене на последните")}) {
        if (QAbstractButton* read = Tour::FindButton(window, caption)) {
            Tour::PressLater(read);
            return;
        }
    }
}

void VisitToolbarWindow(Tour& tour, zrt::app::TForm1*& main, const zrt::app::ToolbarButton& entry) {
    const QString name = PictureName(entry.action);
    const QString objectName = QString::fromUtf8(entry.objectName);
    VisitPtr visit = Open(
        tour, name, [&main, objectName] { return main->findChild<QAbstractButton*>(objectName); },
        QStringLiteral("the button \"%1\" has no window in this build yet")
            .arg(QString::fromUtf8(entry.caption)));
    switch (entry.action) {
    case ToolbarAction::Users:
        EnterUsers(tour, visit);
        break;
    case ToolbarAction::Functions:
        Act(tour, visit, QStringLiteral("read"), PressReadButton);
        // A write right after a read is refused: the guide shows that problem message.
        Act(tour, visit, QStringLiteral("write without changes"), [](QWidget* window) {
            if (QAbstractButton* write = ExactButton(window, QStringLiteral("Запиши")))
                Tour::PressLater(write);
        });
        break;
    case ToolbarAction::About:
    case ToolbarAction::ServiceMenu:
        break;
    default:
        Act(tour, visit, QStringLiteral("read"), PressReadButton);
        break;
    }
    Picture(tour, visit, name);
    if (entry.action == ToolbarAction::ServiceMenu)
        VisitServiceEditors(tour, visit);
    Close(tour, visit);
}

int TourOfZrtZeve(const QString& port, const QString& dataDir, const QString& settings,
                  const QString& output) {
    QCoreApplication::setApplicationName(QStringLiteral("ZRT_ZEVE"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(zrt::Version));
    QCoreApplication::setOrganizationName(QStringLiteral("Vorn"));
    QApplication::setQuitOnLastWindowClosed(false);

    // The walk runs from before the program starts, so that a message the start shows (no serial
    // port on this computer) is pictured and answered too.
    Tour tour(output);
    std::unique_ptr<zrt::app::ProgramStart> program;
    zrt::app::TForm1* main = nullptr;

    tour.Then(QStringLiteral("main window"), [&main] { return main && Exposed(main); });
    tour.Then(QStringLiteral("connect"), [&main] {
        Tour::PressLater(main->findChild<QAbstractButton*>(QStringLiteral("SpeedButton1")));
        return true;
    });
    tour.Then(QStringLiteral("identification"),
              [&main, &tour] { return main->LinkEstablished() && tour.Quiet(SettleMs); });
    tour.Then(QStringLiteral("main window picture"), [&main, &tour] {
        tour.Shoot(main, QStringLiteral("main-window"));
        return true;
    });

    // The users first, so that the keys window and the event memory show their names.
    for (const zrt::app::ToolbarButton& entry : zrt::app::ToolbarButtons) {
        if (entry.action == ToolbarAction::Users)
            VisitToolbarWindow(tour, main, entry);
    }
    for (const zrt::app::ToolbarButton& entry : zrt::app::ToolbarButtons) {
        if (entry.action != ToolbarAction::Users && !PictureName(entry.action).isEmpty())
            VisitToolbarWindow(tour, main, entry);
    }

    auto history = std::make_shared<Visit>();
    history->name = QStringLiteral("history");
    tour.Then(QStringLiteral("history"), [&main, history] {
        history->window = main->findChild<QWidget*>(QStringLiteral("Form31"));
        history->skipped = history->window == nullptr;
        if (history->window)
            history->window->show();
        return true;
    });
    tour.Then(QStringLiteral("history shown"),
              [history] { return history->skipped || Exposed(history->window); });
    Picture(tour, history, QStringLiteral("history"));
    Close(tour, history);

    // The exit question is pictured and answered "Отказ"; the end of the walk ends the program.
    tour.Then(QStringLiteral("exit question"), [&main] {
        Tour::PressLater(main->findChild<QAbstractButton*>(QStringLiteral("SpeedButton11")));
        return true;
    });
    auto exitClock = std::make_shared<QElapsedTimer>();
    tour.Then(QStringLiteral("exit answered"), [&tour, exitClock] {
        if (!exitClock->isValid())
            exitClock->start();
        return exitClock->elapsed() >= SettleMs && tour.Quiet(SettleMs);
    });

    tour.Start();
    program =
        std::make_unique<zrt::app::ProgramStart>(zrt::app::StartOptions{port, dataDir, settings});
    main = &program->MainWindow();
    main->show();
    return QApplication::exec();
}

int TourOfKeycopy(const QString& port, const QString& output) {
    QCoreApplication::setApplicationName(QStringLiteral("keycopy"));
    zrt::keycopy::TMainFormF window(std::make_unique<zrt::platform::PosixSerialPort>(), {port});

    Tour tour(output);
    auto visit = std::make_shared<Visit>();
    visit->name = QStringLiteral("keycopy");
    visit->window = &window;
    tour.Then(QStringLiteral("keycopy window"), [&window, visit] {
        visit->clock.start();
        return Exposed(&window);
    });
    for (const QString& button :
         {QStringLiteral("BtnPing"), QStringLiteral("BtnModel"), QStringLiteral("BtnDownLoad")}) {
        Act(tour, visit, button, [button](QWidget* form) {
            Tour::PressLater(form->findChild<QAbstractButton*>(button));
        });
        // A transfer keeps the window painting; it is over when no key is being copied.
        tour.Then(
            button + QStringLiteral(" over"),
            [&window] {
                const auto* workKey = window.findChild<QLabel*>(QStringLiteral("LWorkKey"));
                return workKey == nullptr || workKey->text().isEmpty();
            },
            ReadTimeoutMs);
    }
    Picture(tour, visit, QStringLiteral("keycopy"));

    tour.Start();
    window.show();
    window.ChoosePort(port);
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Pictures of the windows of ZRT_ZEVE or keycopy against a simulator."));
    parser.addHelpOption();
    const QCommandLineOption programOption(QStringLiteral("program"),
                                           QStringLiteral("ZRT_ZEVE (default) or keycopy."),
                                           QStringLiteral("NAME"), QStringLiteral("ZRT_ZEVE"));
    const QCommandLineOption portOption(
        QStringLiteral("port"), QStringLiteral("The simulator's port."), QStringLiteral("PATH"));
    const QCommandLineOption dataOption(QStringLiteral("data-dir"),
                                        QStringLiteral("ZRT_ZEVE's data folder."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption settingsOption(QStringLiteral("settings"),
                                            QStringLiteral("ZRT_ZEVE's settings file."),
                                            QStringLiteral("FILE"));
    const QCommandLineOption outputOption(
        QStringLiteral("output"), QStringLiteral("Folder of the pictures."), QStringLiteral("DIR"));
    parser.addOptions({programOption, portOption, dataOption, settingsOption, outputOption});
    parser.process(app);
    if (!parser.isSet(portOption) || !parser.isSet(outputOption)) {
        std::fputs("zrt-screenshots: --port and --output are needed (see --help)\n", stderr);
        return 2;
    }
    if (parser.value(programOption) == QStringLiteral("keycopy"))
        return TourOfKeycopy(parser.value(portOption), parser.value(outputOption));
    return TourOfZrtZeve(parser.value(portOption), parser.value(dataOption),
                         parser.value(settingsOption), parser.value(outputOption));
}
