// The users window with its entry dialog, on real files in a temporary data folder: adding,
// editing, deleting, the refusals, saving and loading Users.lst, the exchange file and the sorts
// by header.
#include "keys/ui/UsersWindow.h"
#include "dialogs/core/ScriptedDialogs.h"
#include "keys/core/UsersFileIo.h"
#include "keys/ui/FileChooser.h"
#include "keys/ui/UserEntryDialog.h"
#include "settings/DataFolder.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace zrt::keys {
namespace {

// Answers the file dialogs from a script and records what was asked.
class ScriptedChooser final : public FileChooser {
public:
    // Taken from the front, one for each dialog. When none are left the answer is an empty path,
    // which stands for a cancelled dialog.
    QStringList answers;
    // Holds cancelled requests too, so its size tells how many file dialogs the window asked for.
    QList<FileRequest> requests;
    QString Choose(const FileRequest& request, QWidget*) override {
        requests.append(request);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

// Runs `action` on a modal dialog once its exec() has shown it.
void WhenShown(QWidget& dialog, std::function<void()> action, int triesLeft = 1000) {
    // Call this before the click that opens the dialog: exec() blocks the caller, and the timer
    // then fires inside the dialog's own event loop. The first look comes at once and later ones
    // every 2 ms, so 1000 tries last about two seconds. After the last one the action runs even if
    // the dialog is not visible. The dialog is held by reference and must outlive the timers.
    QTimer::singleShot(triesLeft == 1000 ? 0 : 2, [&dialog, action, triesLeft] {
        if (dialog.isVisible() || triesLeft == 0) {
            action();
            return;
        }
        WhenShown(dialog, action, triesLeft - 1);
    });
}

// Types `text` key by key as a Bulgarian keyboard does; QTest::keyClicks takes only ASCII.
void TypeText(QWidget* widget, const QString& text) {
    // The key code is left unknown and the character travels as the event's text, which is what a
    // line edit inserts.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

class UsersWindowTest : public ::testing::Test {
protected:
    // The window is a member and so is built before SetUp runs; the program folder and the chooser
    // are set after its construction but before a test uses it.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        settings::SetProgramFolder(folder.path());
        installFileChooser(&chooser);
    }
    // The chooser belongs to the fixture, so the pointer to it is withdrawn before the fixture is
    // destroyed.
    void TearDown() override { installFileChooser(nullptr); }

    QString UsersLst() const { return folder.filePath("Users.lst"); }

    // Presses "Добавяне" and enters the pair, then "Добави"; with `thenCancel`, a refused pair
    // is left with "Отказ".
    void Add(std::optional<int> key, const QString& name, bool thenCancel = false) {
        // The action is armed first, because the click at the end does not return until the entry
        // dialog has closed. By then `proposed` and `focusOnName` are filled in and the caller can
        // check them.
        TForm2& entry = window.EntryDialog();
        WhenShown(entry, [&entry, key, name, thenCancel, this] {
            // The proposal must be read before the key below overwrites it. Without a key the
            // proposed number is the one entered.
            proposed = entry.SpinEdit1->value();
            focusOnName = entry.focusWidget() == entry.Edit1;
            if (key)
                entry.SpinEdit1->setValue(*key);
            entry.Edit1->setText(name);
            entry.BitBtn1->click();
            // An accepted pair has closed the dialog by now. A refused one leaves it open, and
            // unless it is cancelled here the click that opened it would never return.
            if (thenCancel && entry.isVisible())
                entry.BitBtn2->click();
        });
        window.SpeedButton1->click();
    }

    QStringList Names() const { return window.Users().Names(); }

    // Writes an exchange file with `bytes` and imports it with "Импорт".
    void Import(const char* name, const QByteArray& bytes) {
        // The file is closed before the click, so its bytes are on disk when the window reads
        // them. A failed assert leaves this helper but not the test that called it.
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        chooser.answers = {file.fileName()};
        window.SpeedButton8->click();
    }

    QTemporaryDir folder;
    dialogs::ScriptedDialogs dialogs;
    // Declared after `dialogs`, which it refers to, and before `window`. Members are destroyed in
    // reverse order, so the scripted dialogs stay in place for as long as the window lives.
    dialogs::ScopedDialogs scoped{dialogs};
    ScriptedChooser chooser;
    TForm24 window;
    int proposed = 0;
    bool focusOnName = false;
};

TEST_F(UsersWindowTest, ThreeUsersAddedAndSavedComeBackAtTheNextStart) {
    window.ReadTableAtStart();
    EXPECT_EQ(dialogs.texts(), QStringList{"Нямате Създаден Фаил с Потребителите!"});
    Add(std::nullopt, "Иван");
    EXPECT_EQ(proposed, 1);
    Add(std::nullopt, "Мария");
    // The proposal would have been 3; typing 10 shows below that the sequence column says 3 while
    // the key number is 10.
    Add(10, "Ёлена");
    EXPECT_EQ(window.Users().UserCount(), 3);
    EXPECT_EQ(window.StringGrid1->currentIndex().row(), 2);
    EXPECT_EQ(window.Users().index(2, 0).data().toString(), "3");

    chooser.answers = {UsersLst()};
    window.SpeedButton5->click();
    ASSERT_EQ(chooser.requests.size(), 1);
    EXPECT_TRUE(chooser.requests[0].save);
    EXPECT_EQ(chooser.requests[0].suggestedPath, UsersLst());

    // A second window on the same folder stands for the next start. The messages are cleared
    // first, since the missing file reported above would otherwise still be in the list.
    TForm24 restarted;
    dialogs.clear();
    restarted.ReadTableAtStart();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(restarted.Users().Users(), window.Users().Users());
    EXPECT_EQ(restarted.Users().FindUserName(10), "Ёлена");
}

TEST_F(UsersWindowTest, AddProposesTheFirstFreeNumberAndRefusesADuplicate) {
    // 3 is the gap between 2 and 4, and "d" takes it. The new user still goes to the end of the
    // list and not between "b" and "c".
    window.Users().SetUsers({{"1", "a"}, {"2", "b"}, {"4", "c"}});
    Add(std::nullopt, "d");
    EXPECT_EQ(proposed, 3);
    EXPECT_TRUE(focusOnName);
    Add(4, "e", true);
    EXPECT_EQ(dialogs.texts(), QStringList{"Вече има Въведен Потребите с Ключ Номер:4"});
    EXPECT_EQ(Names(), (QStringList{"a", "b", "c", "d"}));
}

// The technician types a name and a number another user carries and presses Enter: the dialog
// stays open with the message and the typed name, so that only the number needs mending.
TEST_F(UsersWindowTest, ADuplicateRefusedAtEntryKeepsTheDialogOpenWithTheTypedName) {
    window.Users().SetUsers({{"12", "Ivan"}});
    TForm2& entry = window.EntryDialog();
    bool openAfterRefusal = false;
    QString nameAfterRefusal;
    // The locals are captured by reference, which holds because the click below keeps this
    // function waiting until the dialog closes.
    WhenShown(entry, [&] {
        QTest::keyClicks(entry.Edit1, "Petar Petrov");
        // Ctrl+A selects the proposed number, so that "12" replaces it instead of being added to
        // its digits.
        QTest::keyClick(entry.SpinEdit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(entry.SpinEdit1, "12");
        QTest::keyClick(entry.Edit1, Qt::Key_Return);
        openAfterRefusal = entry.isVisible();
        nameAfterRefusal = entry.Edit1->text();
        // If the duplicate was taken by mistake the dialog has closed, and there is nothing left
        // to mend; the expectations below then report it.
        if (!entry.isVisible())
            return;
        QTest::keyClick(entry.SpinEdit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(entry.SpinEdit1, "13");
        QTest::keyClick(entry.Edit1, Qt::Key_Return);
    });
    window.SpeedButton1->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Вече има Въведен Потребите с Ключ Номер:12"});
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(nameAfterRefusal, "Petar Petrov");
    EXPECT_EQ(window.Users().Users(), (UserRows{{"12", "Ivan"}, {"13", "Petar Petrov"}}));
}

// "Импорт" takes a file by the rule of "Добавяне": a file with a repeated key number, or any
// user the entry dialog would refuse, is refused whole and the list stays as it was.
TEST_F(UsersWindowTest, AnImportThatBreaksTheEntryRuleIsRefusedWhole) {
    const UserRows users{{"1", "Иван"}};
    struct Case {
        const char* file;
        QByteArray bytes;
        QStringList named;
    };
    // In twice.csv the third user repeats the 5 of the first and the fourth repeats the 7 of the
    // second. Both must be named, so the check may not stop at the first problem. In range.csv the
    // key number is one above the limit of 6400.
    const Case cases[] = {
        {"twice.csv",
         "1;5;A\r\n2;7;B\r\n3;5;C\r\n4;7;D\r\n",
         {"потребител 3 (C): Вече има Въведен Потребите с Ключ Номер:5",
          "потребител 4 (D): Вече има Въведен Потребите с Ключ Номер:7"}},
        {"range.csv", "1;6401;A\r\n", {"потребител 1 (A): Номерът на ключа трябва да е"}},
    };
    for (const Case& c : cases) {
        window.Users().SetUsers(users);
        dialogs.clear();
        Import(c.file, c.bytes);
        // All the problems of a file come in one message, not one message for each user.
        ASSERT_EQ(dialogs.texts().size(), 1) << c.file;
        const QString text = dialogs.texts()[0];
        EXPECT_TRUE(text.startsWith("Файлът не е импортиран, нищо не е променено")) << c.file;
        for (const QString& named : c.named)
            EXPECT_TRUE(text.contains(named)) << text.toStdString();
        EXPECT_EQ(window.Users().Users(), users) << c.file;
    }
    // Saving afterwards writes the old list, which shows that the refused import left nothing
    // behind that a later save could pick up.
    chooser.answers = {UsersLst()};
    window.SpeedButton5->click();
    EXPECT_EQ(LoadUsersLst(UsersLst()).users, users);
}

// A Users.lst that already gives one key number to two users (written by hand or by an older
// version) is loaded whole, at start as by "Зареждане", and the user is told which numbers
// repeat.
TEST_F(UsersWindowTest, AUsersFileWithARepeatedNumberIsKeptWholeAndNamed) {
    // Unlike an import, loading accepts the repeated 5. Refusing the file would leave the
    // technician without the users already stored in it.
    const UserRows users{{"5", "Иван"}, {"7", "Ана"}, {"5", "Петър"}};
    ASSERT_FALSE(SaveUsersLst(UsersLst(), users));
    for (const bool atStart : {true, false}) {
        dialogs.clear();
        // The list is emptied between the rounds, so the second cannot pass on the users that the
        // first one loaded.
        window.Users().Clear();
        if (atStart) {
            window.ReadTableAtStart();
        } else {
            chooser.answers = {UsersLst()};
            window.SpeedButton4->click();
        }
        EXPECT_EQ(window.Users().Users(), users);
        ASSERT_EQ(dialogs.texts().size(), 1);
        // The message names the later carrier of the number, user 3, not the first one, who had it
        // before.
        EXPECT_TRUE(dialogs.texts()[0].contains(
            "потребител 3 (Петър): Вече има Въведен Потребите с Ключ Номер:5"))
            << dialogs.texts()[0].toStdString();
    }
}

TEST_F(UsersWindowTest, APairTheKeyTableOrTheFileCannotHoldIsRefusedAtEntry) {
    struct Case {
        int key;
        const char* name;
        const char* problemPart;
    };
    // A QSpinBox clamps setValue to its range, so 0, 6401 and -5 reach the check only while the
    // range of SpinEdit1 is wider than 1 to 6400. The last case has a good number, but its name
    // does not fit Windows-1251; it is refused here instead of at the next save.
    for (const Case& c : {Case{0, "a", "от 1 до 6400"}, Case{6401, "a", "от 1 до 6400"},
                          Case{-5, "a", "от 1 до 6400"}, Case{7, "Zoë 漢", "漢"}}) {
        dialogs.clear();
        Add(c.key, QString::fromUtf8(c.name), true);
        ASSERT_EQ(dialogs.texts().size(), 1) << c.key;
        EXPECT_TRUE(dialogs.texts()[0].contains(QString::fromUtf8(c.problemPart)))
            << dialogs.texts()[0].toStdString();
    }
    EXPECT_TRUE(window.Users().IsEmpty());
}

TEST_F(UsersWindowTest, EditAndDeleteWorkOnTheCurrentRow) {
    window.Users().SetUsers({{"1", "Иван"}, {"2", "Мария"}, {"3", "Петър"}});
    // Editing and deleting take the current row of the grid, so a row must be chosen first. This
    // is the second user.
    window.StringGrid1->setCurrentIndex(window.Users().index(1, 0));
    TForm2& entry = window.EntryDialog();
    QString title;
    WhenShown(entry, [&] {
        title = entry.Panel1->text();
        entry.SpinEdit1->setValue(20);
        entry.Edit1->setText("Мария Иванова");
        entry.BitBtn1->click();
    });
    window.SpeedButton2->click();
    EXPECT_EQ(title, "Редеактиране на Потребител");
    // The edited user stays in its place, and it is still the current row for the deletions below.
    EXPECT_EQ(window.Users().Users()[1], (UserRow{"20", "Мария Иванова"}));

    // The first click is answered with no and leaves three users; the second is answered with yes.
    // The name before `::` is looked up among namespaces and types only, so the fixture's member
    // `dialogs` does not hide the namespace.
    dialogs.answers = {dialogs::ResultNo, dialogs::ResultYes};
    window.SpeedButton3->click();
    EXPECT_EQ(window.Users().UserCount(), 3);
    window.SpeedButton3->click();
    EXPECT_EQ(dialogs.texts().last(), "Желате ли Потребител:Мария Иванова\r\n да бъде изтрит?");
    EXPECT_EQ(Names(), (QStringList{"Иван", "Петър"}));
}

// The technician types over the key number and the name and presses Enter. A number that another
// user carries is refused as "Добавяне" refuses it, and Escape then leaves the row as it was; a
// row keeps its own number, even one that a loaded file gave to two users.
TEST_F(UsersWindowTest, EditRefusesANumberAnotherUserCarries) {
    struct Case {
        const char* typedKey;
        const char* typedName;
        const char* problem;
        UserRows after;
    };
    // Typed keys are Latin: QTest maps only Latin-1 characters to keys.
    const UserRows before{{"1", "Ivan"}, {"2", "Maria"}, {"2", "Petar"}};
    // The row edited is the second one, Maria with 2. Number 1 belongs to Ivan and is refused, 7
    // is free, and 2 is her own and may stay although Petar carries it too.
    const Case cases[] = {
        {"1", "Maria", "Вече има Въведен Потребите с Ключ Номер:1", before},
        {"7", "Maria", "", {{"1", "Ivan"}, {"7", "Maria"}, {"2", "Petar"}}},
        {"2", "Maria Ivanova", "", {{"1", "Ivan"}, {"2", "Maria Ivanova"}, {"2", "Petar"}}},
    };
    for (const Case& c : cases) {
        window.Users().SetUsers(before);
        window.StringGrid1->setCurrentIndex(window.Users().index(1, 0));
        dialogs.clear();
        TForm2& entry = window.EntryDialog();
        // The case is captured by reference; the click below returns only after the dialog has
        // closed, so it is still alive when the keys are typed.
        WhenShown(entry, [&entry, &c] {
            QTest::keyClick(entry.SpinEdit1, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(entry.SpinEdit1, QString::fromLatin1(c.typedKey));
            QTest::keyClick(entry.Edit1, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(entry.Edit1, QString::fromLatin1(c.typedName));
            QTest::keyClick(entry.Edit1, Qt::Key_Return);
            // A refused pair leaves the dialog open for mending; "Отказ" gives up.
            if (entry.isVisible())
                QTest::keyClick(entry.Edit1, Qt::Key_Escape);
        });
        window.SpeedButton2->click();
        // An empty problem text means that no message at all may appear.
        const QStringList expected =
            *c.problem ? QStringList{QString::fromUtf8(c.problem)} : QStringList{};
        EXPECT_EQ(dialogs.texts(), expected) << c.typedKey;
        EXPECT_EQ(window.Users().Users(), c.after) << c.typedKey;
    }
}

TEST_F(UsersWindowTest, AnEmptiedListIsSavedAsAFileWithoutUsers) {
    // The old file on disk matters here: if saving an empty list wrote nothing, the next start
    // would bring this user back.
    ASSERT_FALSE(SaveUsersLst(UsersLst(), {{"1", "Иван"}}));
    window.ReadTableAtStart();
    dialogs.fallbackAnswer = dialogs::ResultYes;
    window.StringGrid1->setCurrentIndex(window.Users().index(0, 0));
    window.SpeedButton3->click();
    EXPECT_TRUE(window.Users().IsEmpty());
    chooser.answers = {UsersLst()};
    window.SpeedButton5->click();
    // The single request is the question before deleting, so neither emptying the list nor saving
    // it raised a message.
    EXPECT_EQ(dialogs.requests.size(), 1) << "only the question, no problem";

    TForm24 restarted;
    restarted.ReadTableAtStart();
    EXPECT_TRUE(restarted.Users().IsEmpty()) << "the deleted user stays deleted";
}

TEST_F(UsersWindowTest, CancelledDialogsChangeNothing) {
    window.Users().SetUsers({{"1", "Иван"}});
    // No answers are scripted, so the chooser returns an empty path four times, for saving,
    // loading, exporting and importing.
    window.SpeedButton5->click();
    window.SpeedButton4->click();
    window.SpeedButton7->click();
    window.SpeedButton8->click();
    EXPECT_EQ(chooser.requests.size(), 4);
    EXPECT_FALSE(QFile::exists(UsersLst()));
    EXPECT_EQ(Names(), QStringList{"Иван"});
}

TEST_F(UsersWindowTest, ExportImportAndABadImportThatChangesNothing) {
    const UserRows users{{"1", "Иван"}, {"7", "Ана"}};
    window.Users().SetUsers(users);
    const QString csv = folder.filePath("Users.csv");
    chooser.answers = {csv};
    window.SpeedButton7->click();
    EXPECT_EQ(chooser.requests.last().filter, "Text Files (*.csv);;All (*)");

    // Emptied first, so that the users found after the import can only have come from the file.
    window.Users().Clear();
    chooser.answers = {csv};
    window.SpeedButton8->click();
    EXPECT_EQ(window.Users().Users(), users);

    // The first row is good, but the "x" in the second refuses the whole file and the list keeps
    // its two users.
    Import("bad.csv", "1;3;a\r\n2;x;b\r\n");
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].contains("Ред 2")) << dialogs.texts()[0].toStdString();
    EXPECT_EQ(window.Users().Users(), users);
}

TEST_F(UsersWindowTest, TheEmptyListOfTheOtherProgramEmptiesTheListAndAnEmptyFileChangesNothing) {
    const UserRows users{{"1", "Иван"}};
    window.Users().SetUsers(users);
    // An empty file says nothing about users, so the list stays. The row of empty cells imported
    // next is how an empty list is exported, and it does empty the list.
    Import("empty.csv", "");
    EXPECT_EQ(window.Users().Users(), users);

    Import("Users.csv", ";;\r\n");
    // Neither import may have raised a message, as the texts were not cleared between them.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(window.Users().IsEmpty());

    // The import above wrote this very file with the bytes expected below, so it is removed first;
    // otherwise an export that did nothing would pass.
    QFile exported(folder.filePath("Users.csv"));
    ASSERT_TRUE(exported.remove());
    chooser.answers = {exported.fileName()};
    window.SpeedButton7->click();
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_EQ(exported.readAll(), QByteArray(";;\r\n"));
}

// The entry dialog as a technician uses it: keys typed where the cursor was moved to, Enter for
// "Добави".
TEST_F(UsersWindowTest, TheEntryDialogTakesKeysTypedAtTheCursor) {
    window.Users().SetUsers({{"12", "Иван Петров"}});
    window.StringGrid1->setCurrentIndex(window.Users().index(0, 0));
    TForm2& entry = window.EntryDialog();
    QString selectedAtStart;
    WhenShown(entry, [&] {
        // The name comes up fully selected, and the first key typed would replace it. Moving the
        // cursor with End drops the selection.
        selectedAtStart = entry.Edit1->selectedText();
        QTest::keyClick(entry.Edit1, Qt::Key_End);
        QTest::keyClicks(entry.Edit1, " Jr");
        QTest::keyClick(entry.Edit1, Qt::Key_Home);
        TypeText(entry.Edit1, "Д-р ");
        // The cursor stands after the typed "Д-р ", so Delete removes the "И" to its right and the
        // "и" typed next takes its place.
        QTest::keyClick(entry.Edit1, Qt::Key_Delete);
        TypeText(entry.Edit1, "и");
        entry.SpinEdit1->setFocus();
        // With the cursor before 12, typing 3 gives 312.
        QTest::keyClick(entry.SpinEdit1, Qt::Key_Home);
        QTest::keyClicks(entry.SpinEdit1, "3");
        QTest::keyClick(entry.Edit1, Qt::Key_Return);
    });
    window.SpeedButton2->click();
    EXPECT_EQ(selectedAtStart, "Иван Петров");
    EXPECT_EQ(window.Users().Users()[0], (UserRow{"312", "Д-р иван Петров Jr"}));
}

TEST_F(UsersWindowTest, LoadingADamagedFileKeepsTheUsersBeforeTheDamage) {
    ASSERT_FALSE(SaveUsersLst(UsersLst(), {{"1", "Иван"}, {"2", "Мария"}}));
    QFile file(UsersLst());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The search starts before the final '\n', so it finds the break that ends the third line. The
    // byte after it is the first of the fourth line, the name of the second user; changing it
    // leaves that user without a readable name.
    bytes[bytes.lastIndexOf('\n', bytes.size() - 2) + 1] ^= 0x01;
    // Reading has moved the position to the end, and without the seek the bytes would be added
    // after the old ones. The length is unchanged, so the write covers the whole file.
    file.seek(0);
    file.write(bytes);
    file.close();
    window.Users().SetUsers({{"9", "стар"}});
    chooser.answers = {UsersLst()};
    window.SpeedButton4->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Грешен Файл2!"});
    // The user who was in the list before is gone: even a damaged file replaces the list with what
    // could be read from it.
    EXPECT_EQ(Names(), QStringList{"Иван"});
}

TEST_F(UsersWindowTest, HeaderClicksSortAndAKeyNumberThatIsNoNumberIsNamed) {
    window.Users().SetUsers({{"10", "б"}, {"2", "а"}});
    window.SortBy(SortColumn::KeyNumber);
    EXPECT_EQ(Names(), (QStringList{"а", "б"}));
    window.Users().SetUsers({{"10", "б"}, {"дв", "а"}});
    // The sort is by name, yet the key number "дв" stops it, since both sorts need numbers in that
    // column.
    window.SortBy(SortColumn::Name);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].contains("ред 2"));
    // An answer is ready, but saving must give up before it asks for a file name, because the list
    // cannot be sorted. The chooser therefore records no request.
    chooser.answers = {UsersLst()};
    window.SpeedButton5->click();
    EXPECT_TRUE(chooser.requests.isEmpty()) << "nothing is saved unsorted";
}

} // namespace
} // namespace zrt::keys
