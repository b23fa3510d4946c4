// The main window without a controller: its controls, the toolbar and its switches, help, ping
// without a connection, and the exit question.
#include "MainWindowFixture.h"
#include "app/DocumentOpener.h"

#include <QFile>
#include <QLineEdit>
#include <QShortcut>

namespace zrt::app::test {
namespace {

class MainWindowTest : public MainWindowFixture {
protected:
    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The file object in WriteFile is closed on return, before the script is run; Linux refuses to
    // execute a file that is still open for writing. The owner's execute right is needed because
    // the script is started as a program.
    static void WriteScript(const QString& path, const QString& body) {
        WriteFile(path, ("#!/bin/sh\n" + body).toUtf8());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

TEST_F(MainWindowTest, ControlsCarryTheProgramsNamesAndTexts) {
    Start();
    EXPECT_EQ(form->windowTitle(), "-ZRT 1.0 Zoru-");
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "the window is not resizable";

    struct Named {
        const char* objectName;
        const char* text;
    };
    // Buttons are looked up by object name, so renaming one breaks this test even when its text
    // stays the same. The accessible name must equal the visible text, so that a screen reader
    // says what is on the button.
    for (const Named& named :
         {Named{"SpeedButton1", "Връзка"}, Named{"SpeedButton7", "Ping"},
          Named{"SpeedButton2", "Ключове"}, Named{"SpeedButton12", "Часовник"},
          Named{"SpeedButton3", "Програмируеми Функции"},
          Named{"SpeedButton4", "Пробл. и Напомняния"}, Named{"SpeedButton5", "Параметри"},
          Named{"SpeedButton8", "Профилактика"}, Named{"SpeedButton9", "Потребители"},
          Named{"SpeedButton6", "Памет"}, Named{"SpeedButton14", "Помощ"},
          Named{"SpeedButton13", "За Програмата"}, Named{"SpeedButton10", "Сервиз"},
          Named{"SpeedButton11", "Изход"}}) {
        const auto* button = form->findChild<QToolButton*>(QString::fromLatin1(named.objectName));
        ASSERT_NE(button, nullptr) << named.objectName;
        EXPECT_EQ(button->text(), QString::fromUtf8(named.text)) << named.objectName;
        EXPECT_EQ(button->accessibleName(), button->text()) << named.objectName;
    }
    EXPECT_TRUE(Controls().SpeedButton1->isCheckable());

    EXPECT_EQ(LinkPanel(), "Няма връзка");
    for (const char* panel : {"Panel6", "Panel7", "Panel9", "Panel10"}) {
        const auto* label = form->findChild<QLabel*>(QString::fromLatin1(panel));
        ASSERT_NE(label, nullptr) << panel;
        EXPECT_TRUE(label->text().isEmpty()) << panel;
    }
    // The panels read as their values; their captions describe them.
    EXPECT_TRUE(Controls().Panel6->accessibleName().isEmpty());
    EXPECT_EQ(Controls().Panel6->accessibleDescription(), "Модел:");
    EXPECT_EQ(Controls().Panel9->accessibleDescription(), "Дата Прозв.:");
    EXPECT_EQ(Controls().Label12->accessibleDescription(), "Профил");
    EXPECT_EQ(Controls().ComboBox1->accessibleName(), "COM Port");
    EXPECT_TRUE(Controls().ComboBox1->isEditable());

    const QComboBox* syncBox = Controls().ComboBox3;
    EXPECT_EQ(syncBox->count(), 4);
    EXPECT_EQ(syncBox->itemText(1), "IButon");
    EXPECT_EQ(syncBox->currentText(), "RFID");

    EXPECT_EQ(Controls().Edit1->text(), "A5A5");
    // isHidden() is true only for a control that was hidden explicitly. The window is not shown in
    // this test, so isVisible() would be false for every control and prove nothing.
    EXPECT_TRUE(Controls().Edit1->isHidden());
    EXPECT_EQ(Controls().ComboBox2->currentText(), "9600");
    EXPECT_TRUE(Controls().ComboBox2->isHidden());

    // Intervals are in milliseconds. Both timers have to stand still until there is a connection
    // to work for.
    EXPECT_EQ(Controls().Timer1->interval(), 2000);
    EXPECT_FALSE(Controls().Timer1->isActive());
    EXPECT_EQ(Controls().Timer3->interval(), 50);
    EXPECT_FALSE(Controls().Timer3->isActive());

    // The settings show the automatic recognition and the link type in force.
    EXPECT_EQ(Controls().Label12->text(), "Ауто/Модел");
    EXPECT_EQ(Controls().Label8->text(), "Auto");
}

TEST_F(MainWindowTest, APortFromTheCommandLineIsSelected) {
    Start(QStringLiteral("/dev/pts/77"));
    EXPECT_EQ(Controls().ComboBox1->currentText(), "/dev/pts/77");
    EXPECT_EQ(form->SelectedPort(), "/dev/pts/77");
    // With a port given, the message about a computer without ports must not appear, whatever
    // ports the test machine has.
    EXPECT_FALSE(dialogs.texts().contains("Няма инсталиран ComPort на вашият компютър"));

    // Spaces around a typed path are dropped from the selected port, so a pasted path still opens.
    Controls().ComboBox1->setEditText(QStringLiteral(" /dev/ttyUSB3 "));
    EXPECT_EQ(form->SelectedPort(), "/dev/ttyUSB3");
}

TEST_F(MainWindowTest, ButtonsOfWindowsNotBuiltAreDisabledAndSwitchesGateTheRest) {
    Start();
    for (const ToolbarButton& entry : ToolbarButtons) {
        // Help and Exit need no other window and work from the start. The other buttons stay
        // disabled until an opener is set for them.
        const bool builtIn =
            entry.action == ToolbarAction::Help || entry.action == ToolbarAction::Exit;
        EXPECT_EQ(Controls().toolbarButton(entry.action)->isEnabled(), builtIn) << entry.objectName;
    }

    QList<QWidget*> openedUnder;
    // Records the widget passed to the opener, so that the test can tell both that a window was
    // asked for and under which button.
    const auto opener = [&](QWidget* under) { openedUnder.append(under); };
    form->SetWindowOpener(ToolbarAction::Clock, opener);
    form->SetWindowOpener(ToolbarAction::Keys, opener);
    QToolButton* clock = Controls().toolbarButton(ToolbarAction::Clock);
    QToolButton* keys = Controls().toolbarButton(ToolbarAction::Keys);
    EXPECT_TRUE(clock->isEnabled());

    // The Default Profile has no clock.
    clock->click();
    EXPECT_TRUE(openedUnder.isEmpty());
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].kind, dialogs::MessageKind::Problem);
    EXPECT_EQ(dialogs.requests[0].text,
              QStringLiteral("За Tози Модел/Профил менюто \"Часовник\" не е активно!"));
    // Index 3 is the first letter after "За " (two letters and a space). The Cyrillic letter looks
    // the same but is another character, so retyping the message would break the comparison.
    EXPECT_EQ(dialogs.requests[0].text.at(3), QChar(u'T')) << "a Latin T";

    // The same profile allows the keys window, so the refusal above belongs to the clock alone.
    keys->click();
    ASSERT_EQ(openedUnder.size(), 1);
    EXPECT_EQ(openedUnder[0], keys);

    // A model with a clock switches it on.
    settings->ApplyModel(QStringLiteral("A100-0100"));
    dialogs.clear();
    clock->click();
    ASSERT_EQ(openedUnder.size(), 2);
    EXPECT_EQ(openedUnder[1], clock);
    EXPECT_TRUE(dialogs.requests.isEmpty());

    // An empty opener takes the window away again and disables the button.
    form->SetWindowOpener(ToolbarAction::Clock, {});
    EXPECT_FALSE(clock->isEnabled());
}

TEST_F(MainWindowTest, SwitchedOffMenusNameThemselves) {
    struct Gate {
        ToolbarAction action;
        const char* message;
    };
    Start();
    for (const Gate& gate :
         {Gate{ToolbarAction::ProblemsAndReminders,
               "За Tози Модел/Профил менюто \"Проблеми и Напомняния\" не е активно!"},
          Gate{ToolbarAction::Parameters,
               "За Tози Модел/Профил менюто \"Параметри\" не е активно!"},
          Gate{ToolbarAction::Maintenance,
               "За Tози Модел/Профил менюто \"Профилактика\" не е активно!"},
          Gate{ToolbarAction::Memory, "За Tози Модел/Профил менюто \"Памет\" не е активно!"}}) {
        // A064-0100 has the parameters only.
        settings->ApplyModel(QStringLiteral("A064-0100"));
        // Cleared after the model is applied, so that only what the click causes is compared
        // below.
        dialogs.clear();
        int opened = 0;
        form->SetWindowOpener(gate.action, [&](QWidget*) { ++opened; });
        Controls().toolbarButton(gate.action)->click();
        // The one menu this model has must open without a message; the other three must give their
        // own message and open nothing.
        if (gate.action == ToolbarAction::Parameters) {
            EXPECT_EQ(opened, 1);
            EXPECT_TRUE(dialogs.requests.isEmpty());
        } else {
            EXPECT_EQ(opened, 0);
            EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(gate.message)});
        }
    }
}

TEST_F(MainWindowTest, HelpOpensTheDocumentOrSaysWhyNot) {
    Start();
    QToolButton* help = Controls().toolbarButton(ToolbarAction::Help);
    // The temporary program folder holds no help document yet, so the first click can only report
    // that.
    help->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Не е намерен помощен файл!"});

    const QString document = folder.filePath(QStringLiteral("ZRT Help.pdf"));
    WriteFile(document, "%PDF-1.4\n");
    auto* opener = form->findChild<DocumentOpener*>(QStringLiteral("HelpOpener"));
    ASSERT_NE(opener, nullptr);
    const QString opened = folder.filePath(QStringLiteral("opened"));
    // Stand-ins for xdg-open: one that opens the file, one that finds no program for a PDF
    // (xdg-open's exit 3), and an opener that is not installed at all.
    const QString viewer = folder.filePath(QStringLiteral("viewer"));
    WriteScript(viewer, "printf '%s' \"$1\" > '" + opened + "'\n");
    const QString refusing = folder.filePath(QStringLiteral("refusing"));
    WriteScript(refusing, "exit 3\n");

    dialogs.clear();
    opener->SetProgram(viewer);
    help->click();
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(opened); }));
    // Leaves time for a late failure report, so that the empty list below means success and not
    // merely that nothing has come in yet.
    Pump(200);
    EXPECT_TRUE(dialogs.requests.isEmpty());
    QFile written(opened);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), document);

    // A program that starts and exits with an error and one that cannot be started must end in the
    // same message.
    for (const QString& program : {refusing, folder.filePath(QStringLiteral("not-installed"))}) {
        dialogs.clear();
        opener->SetProgram(program);
        help->click();
        ASSERT_TRUE(WaitUntil([&] { return !dialogs.requests.isEmpty(); }))
            << program.toStdString();
        const QString text = dialogs.requests[0].text;
        EXPECT_EQ(dialogs.requests[0].kind, dialogs::MessageKind::Problem);
        EXPECT_TRUE(text.startsWith("Няма програма, която да отвори помощния файл (PDF)"))
            << text.toStdString();
        EXPECT_TRUE(text.contains(document)) << "the user learns where the file is";
    }
}

// A refused ping must leave neither the user's mark nor a request in the link; otherwise a later
// connection could send it or show its notice.
TEST_F(MainWindowTest, PingWithoutAConnectionIsRefused) {
    Start();
    Controls().SpeedButton7->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Нямате изградена връзка към Устройството!"});
    EXPECT_FALSE(form->UserPing());
    EXPECT_FALSE(link.PingRequested());
}

TEST_F(MainWindowTest, CtrlHOpensTheCommunicationHistory) {
    Start();
    // Declared after Start() and owned by the test: it is destroyed before the main window that
    // was given its address.
    QWidget historyWindow;
    form->SetHistoryWindow(&historyWindow);
    auto* shortcut = form->findChild<QShortcut*>(QStringLiteral("HistoryShortcut"));
    ASSERT_NE(shortcut, nullptr);
    EXPECT_EQ(shortcut->key(), QKeySequence(QStringLiteral("Ctrl+H")));
    // The signal is emitted directly, because a real key press would need a shown and active
    // window.
    emit shortcut->activated();
    EXPECT_TRUE(historyWindow.isVisible());
}

TEST_F(MainWindowTest, ExitAsksFirst) {
    Start();
    int exits = 0;
    QObject::connect(form.get(), &TForm1::ExitConfirmed, [&] { ++exits; });
    // The window has to be visible first, or the visibility checks after each answer would say
    // nothing.
    form->show();

    // With the answer No, close() returns false, the window stays and the exit signal is not sent.
    dialogs.answers = {dialogs::ResultNo};
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(exits, 0);
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].kind, dialogs::MessageKind::Question);
    EXPECT_EQ(dialogs.requests[0].text, "Желаете ли изход от системата?");

    // The second exit goes through the toolbar button and has to reach the same question. The
    // count of one covers both attempts, so the refused one sent no signal.
    dialogs.answers = {dialogs::ResultYes};
    Controls().toolbarButton(ToolbarAction::Exit)->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(exits, 1);
}

} // namespace
} // namespace zrt::app::test
