// The whole program against the zrt-sim executable, as a technician uses it: three users added
// and saved come back after a restart; the keys window names a key's user, counts, checks,
// blocks, erases a key and a range, enrols a new key and finds it with the next count; the
// simulator's key table dump shows every change. Runs on the offscreen platform in the suite,
// and under a virtual display with QT_QPA_PLATFORM=xcb.
#include "SimProcess.h"
#include "TechnicianRobot.h"
#include "app/MainWindow.h"
#include "app/ProgramStart.h"
#include "keys/ui/KeysWindow.h"
#include "keys/ui/UserEntryDialog.h"
#include "keys/ui/UsersWindow.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace zrt::keys::test {
namespace {

// Plays a session by queuing steps on a TechnicianRobot and serving the event loop until they are
// done. StartProgram opens the program on a temporary folder and on the link of a separate
// simulator process; the test does this twice with the same folder, so the second start shows what
// the first one saved. Operate and AddUser queue steps that press once and are then polled, and
// Run waits for the queue and names a step that did not finish. Serve asks `done` once more after
// the time is up, so a condition met by the last events still counts.
bool Serve(const std::function<bool()>& done, int timeoutMs = 90000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Key number → the hex text of its key, from a --dump-keys file.
std::map<int, QString> DumpedKeys(const QString& path) {
    QFile file(path);
    std::map<int, QString> keys;
    // A file that cannot be opened gives an empty map, which the size check in the test then
    // reports.
    if (!file.open(QIODevice::ReadOnly))
        return keys;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        bool number = false;
        const int key = parts.value(0).toInt(&number);
        // Takes lines of exactly a number and one hex text. The empty piece after the last line
        // break has no number and drops out here.
        if (number && parts.size() == 2)
            keys[key] = QString::fromLatin1(parts[1]);
    }
    return keys;
}

class Technician : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // The two statuses alternate over 20 keys: odd keys are active and even ones blocked,
        // which makes 10 active.
        sim = std::make_unique<testsim::SimProcess>(
            QStringList{"--no-pacing", "--keys", "20", "--key-statuses", "A0,80", "--enrol-delay",
                        "200", "--dump-keys", DumpPath()});
        ASSERT_TRUE(sim->IsReady()) << sim->ErrorText().toStdString();
    }

    QString DumpPath() const { return folder.filePath("keys.txt"); }

    // The data folder and settings file are the same at each call. Reset `program` before calling
    // again, because make_unique builds the new program before the assignment drops the old one.
    void StartProgram() {
        app::StartOptions options;
        options.port = sim->LinkPath();
        options.dataDir = folder.filePath("data");
        options.settingsFile = folder.filePath("settings.ini");
        program = std::make_unique<app::ProgramStart>(options);
        program->MainWindow().show();
    }
    app::TForm1& Main() { return program->MainWindow(); }
    TForm24& Users() { return *Main().findChild<TForm24*>(); }
    TForm30& Keys() { return *Main().findChild<TForm30*>(); }
    const KeysWindowControls& K() { return Keys().Controls(); }
    QToolButton* Toolbar(app::ToolbarAction action) {
        return Main().Controls().toolbarButton(action);
    }

    // Presses once (after setting a key number), from a timer of its own, and is done when `done`
    // holds.
    static void Operate(TechnicianRobot& robot, const std::string& what,
                        std::function<void()> press, std::function<bool()> done) {
        // The robot calls this step again until it returns true. The first call schedules the
        // press and returns false; `pressed` is kept inside the lambda, so later calls just ask
        // `done`.
        robot.Add(what,
                  [press = std::move(press), done = std::move(done), pressed = false]() mutable {
                      if (!pressed) {
                          // A question or notice the press brings up must not hold the robot.
                          QTimer::singleShot(0, press);
                          pressed = true;
                          return false;
                      }
                      return done();
                  });
    }

    void Connect(TechnicianRobot& robot) {
        Operate(
            robot, "connect and identify", [this] { Main().Controls().SpeedButton1->click(); },
            [this] { return Main().LinkEstablished(); });
    }

    void AddUser(TechnicianRobot& robot, int key, const QString& name) {
        robot.Add("add " + name.toStdString(), [this, key, name, pressed = false]() mutable {
            TForm2& entry = Users().EntryDialog();
            // The first turn finds the dialog closed and presses the button that opens it. A later
            // turn finds it open, fills it in and confirms. `pressed` prevents a second press
            // while the dialog is still on its way.
            if (!entry.isVisible()) {
                if (!pressed)
                    TechnicianRobot::Press(Users().SpeedButton1);
                pressed = true;
                return false;
            }
            entry.SpinEdit1->setValue(key);
            entry.Edit1->setText(name);
            entry.BitBtn1->click();
            return true;
        });
    }

    void Run(TechnicianRobot& robot) {
        // An empty queue is not enough: a notice brought up by the last step may still be open,
        // and the test must not go on underneath it.
        ASSERT_TRUE(Serve([&] { return robot.Done() && !QApplication::activeModalWidget(); }));
        ASSERT_TRUE(robot.Failed().empty())
            << "did not finish: " << robot.Failed()
            << "\nmessages: " << robot.Messages().join(" | ").toStdString();
    }

    // Members are destroyed in reverse order: the program goes first, then the simulator it talks
    // to, and last the folder that holds their files.
    QTemporaryDir folder;
    std::unique_ptr<testsim::SimProcess> sim;
    std::unique_ptr<app::ProgramStart> program;
};

TEST_F(Technician, KeepsUsersAndWorksOnTheKeyTableKeyByKey) {
    // 1. Three users, saved; the program restarted has them.
    {
        TechnicianRobot robot;
        StartProgram();
        Operate(
            robot, "open the users window", [this] { Toolbar(app::ToolbarAction::Users)->click(); },
            [this] { return Users().isVisible(); });
        AddUser(robot, 3, QStringLiteral("Иван Петров"));
        AddUser(robot, 5, QStringLiteral("Мария Ёлова"));
        AddUser(robot, 11, QStringLiteral("Георги"));
        Operate(
            robot, "save", [this] { Users().SpeedButton5->click(); },
            [this] { return QFile::exists(folder.filePath("data/Users.lst")); });
        Operate(
            robot, "close the users window", [this] { Users().SpeedButton6->click(); },
            [this] { return !Users().isVisible(); });
        Run(robot);
        // The folder was empty at the first start, so the program has to say that there is no
        // users file.
        EXPECT_TRUE(robot.Messages().contains("Нямате Създаден Фаил с Потребителите!"));
        // Ends the first program, so that the names checked next can come from nothing but the
        // saved file.
        program.reset();
    }

    TechnicianRobot robot;
    StartProgram();
    EXPECT_EQ(Users().Users().Names(), (QStringList{"Иван Петров", "Мария Ёлова", "Георги"}));
    Connect(robot);
    Operate(
        robot, "open the keys window", [this] { Toolbar(app::ToolbarAction::Keys)->click(); },
        [this] { return Keys().isVisible(); });
    // 2. A user's name beside a key number.
    QString nameOfKey5;
    // The name is read in the polled part, one turn after the press has set the number. It goes
    // into a local held by reference, which has to outlive the queued steps.
    Operate(
        robot, "key 5 in the erase panel", [this] { K().SpinEdit2->setValue(5); },
        [&] {
            nameOfKey5 = K().ComboBox1->currentText();
            return true;
        });
    // 3. Count, check, block, erase one, erase a range.
    Operate(
        robot, "count", [this] { K().SpeedButton1->click(); },
        [this] { return K().Edit1->text() == "20" && K().Edit4->text() == "10"; });
    Operate(
        robot, "check key 3",
        [this] {
            K().SpinEdit1->setValue(3);
            K().SpeedButton2->click();
        },
        [this] { return K().Edit3->text() == "Активен"; });
    Operate(
        robot, "block key 3",
        [this] {
            // Index 1 stands for the blocked status, the 80 that the dump shows for key 3 at the
            // end.
            K().ComboBox4->setCurrentIndex(1);
            K().SpinEdit4->setValue(3);
            K().SpeedButton5->click();
        },
        [&robot] { return robot.Messages().contains("Ключ № 3 е Деактивиран!"); });
    Operate(
        robot, "check key 3 again",
        [this] {
            // The field already shows 3, and a spin box signals nothing when it is set to the
            // value it has. Going by way of 4 makes it a real change.
            K().SpinEdit1->setValue(4);
            K().SpinEdit1->setValue(3);
            K().SpeedButton2->click();
        },
        [this] { return K().Edit3->text() == "Забранен"; });
    Operate(
        robot, "erase key 4",
        [this] {
            K().SpinEdit2->setValue(4);
            K().SpeedButton3->click();
        },
        [&robot] { return robot.Messages().contains("Ключ № 4 е изтрит!"); });
    Operate(
        robot, "erase keys 10 to 12",
        [this] {
            K().SpinEdit7->setValue(10);
            K().SpinEdit8->setValue(12);
            K().SpeedButton12->click();
        },
        [&robot] {
            return robot.Messages().contains("Диапазон от ключове от №10 до №12 е изтрит!");
        });
    // 20 keys less key 4 and less keys 10, 11 and 12 leaves 16.
    Operate(
        robot, "count after the erases", [this] { K().SpeedButton1->click(); },
        [this] { return K().Edit1->text() == "16"; });
    // 4. A new key, found by the next count once it has been touched to the reader.
    Operate(
        robot, "enrol a new key", [this] { K().SpeedButton6->click(); },
        [&robot] {
            return robot.Messages().contains(
                "Допрете новият ключ до четеца, след което установете връзката на ново!!");
        });
    // The timer starts at the first call of this step and not when it is queued, since the steps
    // before it take time of their own. Its 400 ms are longer than the enrol delay of 200 given to
    // the simulator.
    robot.Add("let the technician touch the key",
              [touched = std::optional<QDeadlineTimer>()]() mutable {
                  if (!touched)
                      touched = QDeadlineTimer(400);
                  return touched->hasExpired();
              });
    Operate(
        robot, "count after the enrolment", [this] { K().SpeedButton1->click(); },
        [this] { return K().Edit1->text() == "17"; });
    Operate(
        robot, "close the keys window", [this] { K().SpeedButton11->click(); },
        [this] { return !Keys().isVisible(); });
    // The steps above have only been queued; they are carried out while this call serves events.
    Run(robot);

    EXPECT_EQ(nameOfKey5, "Мария Ёлова");
    // Of the ten odd keys, key 3 was blocked and key 11 erased, which leaves eight, and the new
    // key makes nine. The window is closed but still exists, so its fields are read before the
    // program is reset.
    EXPECT_EQ(K().Edit4->text(), "9") << "keys 1, 5, 7, 9, 13, 15, 17, 19 and the new one";
    program.reset();
    // The program is gone before the simulator stops, and the dump is read after the simulator has
    // ended.
    ASSERT_EQ(sim->Stop(), 0);
    const std::map<int, QString> keys = DumpedKeys(DumpPath());
    EXPECT_EQ(keys.size(), 17u);
    EXPECT_TRUE(keys.at(3).endsWith("80")) << keys.at(3).toStdString();
    // Key 4 started as 80, so A0 proves that another key stands there now. It is lower than the
    // free positions 10 to 12, which therefore stay empty.
    EXPECT_TRUE(keys.at(4).endsWith("A0")) << "the new key took the first free position";
    for (const int erased : {10, 11, 12})
        EXPECT_EQ(keys.count(erased), 0u) << erased;
}

} // namespace
} // namespace zrt::keys::test
