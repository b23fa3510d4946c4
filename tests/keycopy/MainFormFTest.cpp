// keycopy's window: its controls and texts, refusals before anything is sent, port choice, and
// the whole round of a technician's work against two simulated lock systems.
#include "keycopy/MainFormF.h"
#include "ScriptedLine.h"
#include "SimulatedController.h"
#include "keycopy/KeyCopyMessages.h"
#include "platform/PosixSerialPort.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace zrt::keycopy {
namespace {

using testing::ScriptedLine;
using testing::SimulatedController;

class RecordingResponder : public MessageResponder {
public:
    RecordingResponder() { messages::SetResponder(this); }
    ~RecordingResponder() override { messages::SetResponder(nullptr); }

    void ShowError(QWidget*, const QString& text) override { errors << text; }
    void ShowInformation(QWidget*, const QString& text) override { information << text; }
    bool Confirm(QWidget*, const QString& text) override {
        questions << text;
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    QString AskSaveFileName(QWidget*, const QString& folder) override {
        folders << folder;
        return fileName;
    }
    QString AskOpenFileName(QWidget*, const QString& folder) override {
        folders << folder;
        return fileName;
    }

    QStringList errors;
    QStringList information;
    QStringList questions;
    // The answers to the questions in turn; no when they run out.
    QList<bool> answers;
    QStringList folders;
    QString fileName;
};

// Fixture for one TMainFormF, which the tests work through its named child widgets, reading
// results from labels and from the responder. A test must call Make before Child, Text, Click or
// Fill, since window is null until then.
class Window : public ::testing::Test {
protected:
    // The window takes ownership of the line. The port names are fixed, so the list does not
    // depend on the machine, and the empty pause function takes the waits out of the tests.
    void Make(std::unique_ptr<platform::SerialLine> line) {
        window = std::make_unique<TMainFormF>(std::move(line), QStringList{"ttyS0", "ttyUSB0"},
                                              [](int) {});
    }
    template <typename T = QWidget> T* Child(const char* name) const {
        T* child = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QString Text(const char* name) const { return Child<QLabel>(name)->text(); }
    void Click(const char* name) { Child<QPushButton>(name)->click(); }
    // a is the first key in the lock system, p the first buffer position and c the number of keys.
    void Fill(const char* a, const char* p, const char* c) {
        Child<QLineEdit>("dStrZRTKey")->setText(QString::fromLatin1(a));
        Child<QLineEdit>("dStrMemKey")->setText(QString::fromLatin1(p));
        Child<QLineEdit>("dZRTKey")->setText(QString::fromLatin1(c));
    }

    // Members are destroyed in reverse order, so the window goes first, while the responder is
    // still registered.
    RecordingResponder responder;
    std::unique_ptr<TMainFormF> window;
};

TEST_F(Window, ShowsEveryPanelWithItsTexts) {
    Make(std::make_unique<platform::PosixSerialPort>());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tessan Copy Key V1.3"));
    const std::pair<const char*, const char*> buttons[] = {
        {"BtnPing", "Ping"},
        {"BtnModel", "Model"},
        {"BtnExit", "Exit"},
        {"BtnLoadFile", "Зареждане от Файл"},
        {"BtnSaveFile", "Запис във Файл"},
        {"BtnClrMem", "Нулиране на паметта"},
        {"BtnConvertV05", "Преобразуване към до V05"},
        {"BtnConvertV06", "Преобразуване към след V06"},
        {"BtnDownLoad", "Сваляне на Ключове"},
        {"BtnUpLoad", "Качване на Ключове"},
    };
    for (const auto& [name, caption] : buttons)
        EXPECT_EQ(Child<QPushButton>(name)->text(), QString::fromUtf8(caption));
    const std::pair<const char*, const char*> labels[] = {
        {"LZRTModel", "Модел:"},
        {"LZRTVer", "Версия:"},
        {"LZRTDate", "Дата:"},
        {"LZRTstat", "Статус:"},
        {"LZRTMaxKey", "Макс. Ключове:"},
        {"LZRTAllKey", "Общ брой  ключове:"},
        {"LZRTAktivKey", "Активни ключове"},
        {"LZRTInterface", "Итерфейс:"},
        {"LMemUsed", "Заети позиции: 0"},
        {"LWorkKey", ""},
    };
    for (const auto& [name, text] : labels)
        EXPECT_EQ(Text(name), QString::fromUtf8(text));
    QStringList titles;
    for (const QGroupBox* panel : window->findChildren<QGroupBox*>())
        titles << panel->title();
    for (const char* title :
         {"Тип Интерфейс", "ComPortSetup", "Параметри на заключващата система",
          "Операции с Буферната памет", "Операции Буферна памет <-> Заключваща система"})
        EXPECT_TRUE(titles.contains(QString::fromUtf8(title))) << title;
    QStringList texts;
    for (const QLabel* label : window->findChildren<QLabel*>())
        texts << label->text();
    for (const char* text : {"Tessan - Съвършеното заключване!", "Макс. ключове: 999", "Txd", "Rxd",
                             "Стартов номер на ключ в заключващата система",
                             "Стартов номер на ключ в буферната памет", "Брой ключове"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(Child<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_EQ(Child<QRadioButton>("RadioButton3")->text(), QStringLiteral("Tendu"));
    EXPECT_EQ(Child<QLineEdit>("dZRTKey")->text(), QStringLiteral("64"));
    EXPECT_TRUE(Child<QComboBox>("ComComboBox1")->isEditable());
    // isHidden is true for a child that was hidden explicitly. isVisible would be false for the
    // other children as well, because the window is not shown here.
    EXPECT_TRUE(Child<QLineEdit>("kTxd")->isHidden());
    EXPECT_EQ(Child<QLineEdit>("kRxd")->text(), QStringLiteral("Hello"));
}

TEST_F(Window, BadTransferFieldsAreRefusedBeforeAnythingIsSent) {
    auto line =
        std::make_unique<ScriptedLine>([](const ScriptedLine::Bytes& frame) { return frame; });
    ScriptedLine* scripted = line.get();
    Make(std::move(line));
    window->Buffer().at(5).status = 1;
    const std::pair<std::array<const char*, 3>, QString> cases[] = {
        {{"1", "0", "1"}, QStringLiteral("Невалиден стартов номет от буферната памет!!")},
        {{"0", "1", "1"}, QStringLiteral("Невалиден стартов номет в заключващата система!!")},
        {{"1", "999", "2"}, QStringLiteral("Брой Ключове (надвишава буферната памет)!!")},
        {{"1", "1", "0"}, QStringLiteral("Полето „Брой ключове“ трябва да е поне 1, а е 0!")},
    };
    for (const auto& [fields, text] : cases) {
        Fill(fields[0], fields[1], fields[2]);
        for (const char* button : {"BtnDownLoad", "BtnUpLoad"}) {
            responder.errors.clear();
            Click(button);
            EXPECT_EQ(responder.errors, QStringList{text});
        }
    }
    Fill("1", "1", "zwei");
    Click("BtnDownLoad");
    EXPECT_TRUE(responder.errors.last().contains(QStringLiteral("„zwei“")));
    EXPECT_TRUE(scripted->written.empty());
    EXPECT_EQ(window->Buffer().UsedPositions(), 1);
}

TEST_F(Window, PortThatCannotBeOpenedIsReportedAndAnotherCanBeChosen) {
    SimulatedController controller({"--no-pacing", "--sync", "ibutton"});
    ASSERT_TRUE(controller.IsReady()) << controller.ErrorText().toStdString();
    controller.Port().close();
    Make(std::make_unique<platform::PosixSerialPort>());
    // What the program remembers for its next start.
    QStringList opened;
    QObject::connect(window.get(), &TMainFormF::PortOpened,
                     [&opened](const QString& port) { opened.append(port); });

    Click("BtnPing");
    ASSERT_EQ(responder.errors.size(), 1);
    EXPECT_TRUE(responder.errors[0].startsWith(QStringLiteral("Няма отворен порт!")));
    Click("BtnDownLoad");
    EXPECT_EQ(responder.errors, (QStringList{responder.errors[0], responder.errors[0]}))
        << "one refusal, and no transfer after it";
    responder.errors.removeLast();

    EXPECT_FALSE(window->ChoosePort(QStringLiteral("/nonexistent/ttyKEY")));
    ASSERT_EQ(responder.errors.size(), 2);
    EXPECT_TRUE(responder.errors[1].contains(QStringLiteral("/nonexistent/ttyKEY")));
    EXPECT_TRUE(opened.isEmpty());

    auto* ports = Child<QComboBox>("ComComboBox1");
    ports->setEditText(controller.LinkPath());
    emit ports->lineEdit()->returnPressed();
    EXPECT_EQ(window->OpenPortName(), controller.LinkPath());
    EXPECT_EQ(opened, QStringList{controller.LinkPath()});
    Click("BtnPing");
    EXPECT_EQ(responder.information, QStringList{QStringLiteral("Успешен PING!")});
    EXPECT_EQ(responder.errors.size(), 2);
    EXPECT_EQ(Child<QLineEdit>("kTxd")->text(), QStringLiteral("A5A500B6"));
}

// A damaged key file is refused without costing the buffer anything: it is read aside first.
TEST_F(Window, DamagedKeyFileLeavesTheBufferAsItWas) {
    Make(std::make_unique<platform::PosixSerialPort>());
    QTemporaryDir folder;
    responder.fileName = folder.filePath("bad.zrt");
    QFile file(responder.fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("V13 Tessan -> File Of Key\r\nNomberKey; KeyData\r\n5;0011\r\n");
    file.close();
    window->Buffer().at(7).status = 0xA0;
    const MemoryBuffer before = window->Buffer();
    Click("BtnLoadFile");
    EXPECT_EQ(responder.errors, QStringList{QStringLiteral("Грешка във Файла!")});
    EXPECT_TRUE(window->Buffer() == before);
}

// The key file dialogs open in the data folder, then where the last key file was; a file that
// would replace keys no key file holds asks first.
TEST_F(Window, KeyFilesOpenInTheDataFolderAndALoadAsksBeforeReplacingKeys) {
    QTemporaryDir home;
    QTemporaryDir elsewhere;
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    Make(std::make_unique<platform::PosixSerialPort>());
    window->Buffer().at(5) = {0xA0, {1, 2, 3, 4, 5, 6, 7, 0xA0}};
    responder.fileName = elsewhere.filePath("keys.zrt");
    Click("BtnSaveFile");
    window->Buffer().at(5).key[0] = 9;
    window->Buffer().at(6).status = 0x80;
    EXPECT_EQ(window->KeysNotInAFile(), 2);

    Click("BtnLoadFile");
    ASSERT_EQ(responder.questions.size(), 1);
    EXPECT_EQ(responder.questions[0], QStringLiteral("Файлът заменя 1 ключ в буферната памет, "
                                                     "който не е записан във файл.\nЗареждане?"));
    EXPECT_EQ(window->Buffer().at(5).key[0], 9) << "declined: nothing loaded";
    responder.answers = {true};
    Click("BtnLoadFile");
    EXPECT_EQ(window->Buffer().at(5).key[0], 1);
    EXPECT_EQ(window->Buffer().at(6).status, 0x80) << "a position the file does not name stays";
    EXPECT_EQ(window->KeysNotInAFile(), 1);
    EXPECT_EQ(responder.folders,
              (QStringList{home.filePath("Vorn/ZRT"), elsewhere.path(), elsewhere.path()}));
    EXPECT_TRUE(QFileInfo(home.filePath("Vorn/ZRT")).isDir());
    EXPECT_TRUE(responder.errors.isEmpty()) << responder.errors.join('\n').toStdString();
    if (dataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", dataHome);
}

// A freshly downloaded buffer is in no key file: clearing it, downloading over it and leaving
// the program ask first, and a "no" keeps every key; once saved, nothing is asked.
TEST_F(Window, KeysInNoFileAreDroppedOnlyWhenTheUserSaysSo) {
    SimulatedController controller({"--no-pacing", "--sync", "rfid", "--keys", "64"});
    ASSERT_TRUE(controller.IsReady()) << controller.ErrorText().toStdString();
    controller.Port().close();
    Make(std::make_unique<platform::PosixSerialPort>());
    window->show();
    ASSERT_TRUE(window->ChoosePort(controller.LinkPath()));
    Click("BtnDownLoad");
    EXPECT_EQ(responder.information,
              QStringList{QStringLiteral("Свалени: 64 ключа от заключващата система (ключ номер "
                                         "1–64) в буферната памет (позиция 1–64).")});
    const QString lost =
        QStringLiteral("В буферната памет има 64 ключа, които не са записани във файл и ще бъдат "
                       "загубени.\n");

    Click("BtnClrMem");
    Click("BtnExit");
    Fill("1", "60", "3");
    Click("BtnDownLoad");
    EXPECT_EQ(responder.questions,
              (QStringList{lost + "Нулиране на паметта?", lost + "Изход без запис?",
                           QStringLiteral("В буферната памет има 3 ключа, които не са записани във "
                                          "файл и ще бъдат загубени.\nСваляне на ключовете "
                                          "върху тях?")}));
    EXPECT_EQ(window->Buffer().UsedPositions(), 64);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(responder.information.size(), 1) << "the declined download did not run";

    Fill("1", "1", "64");
    Click("BtnUpLoad");
    EXPECT_EQ(responder.information.last(),
              QStringLiteral("Качени: 64 ключа от буферната памет (позиция 1–64) в заключващата "
                             "система (ключ номер 1–64)."));
    QTemporaryDir folder;
    responder.fileName = folder.filePath("keys.zrt");
    Click("BtnSaveFile");
    responder.questions.clear();
    Click("BtnClrMem");
    EXPECT_EQ(window->Buffer().UsedPositions(), 0);
    Click("BtnLoadFile");
    Click("BtnExit");
    EXPECT_TRUE(responder.questions.isEmpty()) << responder.questions.join('\n').toStdString();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(responder.errors.isEmpty()) << responder.errors.join('\n').toStdString();
}

// A transfer that a line fault stops at key k keeps "Work Key" at k and the progress at the keys
// done, so the technician sees where it stopped; the keys before k are copied, k and the rest
// are not.
TEST_F(Window, ATransferStoppedAtAKeyShowsThatKey) {
    // Lock keys 3 to 7 pair with buffer positions 1 to 5. The different starts would bring out a
    // mix-up of the two numberings.
    constexpr int FirstKey = 3;
    constexpr int Count = 5;
    constexpr int StopKey = 5;
    struct Case {
        const char* name;
        const char* interfaceButton;
        const char* transferButton;
        QStringList line;
        // Exchanges before the first key step, and per key.
        int preparation;
        int exchangesPerKey;
        // The fault of the first word of key k, and how many attempts it spoils.
        const char* fault;
        // A short reply is tried four times before the transfer gives up, so four are spoiled; a
        // wrong address is raised at the first one.
        int attempts;
        QString message;
    };
    const QStringList kelvo{"--no-pacing", "--sync", "rfid"};
    const QStringList tendu{"--no-pacing", "--sync", "ibutton", "--key-length", "16"};
    // Kelvo: 20, 21, 57, 00, then four words a key. Tendu: 20, 21, then eight words and the
    // status byte a key.
    const Case cases[] = {
        {"KelvoDownload", "RadioButton1", "BtnDownLoad", kelvo + QStringList{"--keys", "20"}, 4, 4,
         "short-reply", 4,
         QStringLiteral("Проблем при операцията! Моля проверете кабела и "
                        "повтотере!")},
        {"KelvoUpload", "RadioButton1", "BtnUpLoad", kelvo, 4, 4, "bad-address", 1,
         QStringLiteral("Приет Грешен Адрес!")},
        {"TenduDownload", "RadioButton3", "BtnDownLoad", tendu + QStringList{"--keys", "20"}, 2, 9,
         "bad-address", 1, QStringLiteral("Приет Грешен Адрес!")},
        {"TenduUpload", "RadioButton3", "BtnUpLoad", tendu, 2, 9, "short-reply", 4,
         QStringLiteral("Проблем при операцията! Моля проверете кабела и повтотере!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList arguments = c.line;
        // Exchanges are counted from 1. Kelvo: 4 for the preparation and 2 * 4 for keys 3 and 4
        // make 12, so key 5 begins at 13. Tendu: 2 + 2 * 9 = 20, so it begins at 21.
        const int firstFaulty = c.preparation + (StopKey - FirstKey) * c.exchangesPerKey + 1;
        // A retry counts as an exchange of its own, so four spoiled attempts from 13 on are 13,
        // 14, 15 and 16.
        for (int attempt = 0; attempt < c.attempts; ++attempt)
            arguments << "--fault"
                      << QStringLiteral("%1@%2").arg(c.fault).arg(firstFaulty + attempt);
        SimulatedController controller(arguments);
        ASSERT_TRUE(controller.IsReady()) << controller.ErrorText().toStdString();
        controller.Port().close();
        // The responder lives through the cases, so the previous case's message has to go.
        responder.errors.clear();
        Make(std::make_unique<platform::PosixSerialPort>());
        ASSERT_TRUE(window->ChoosePort(controller.LinkPath()));
        Child<QRadioButton>(c.interfaceButton)->click();
        // Position p is filled with 0x10 * p + 1, from 0x11 to 0x51, so that a key copied to a
        // wrong place can be told apart. The status stays 0.
        for (int p = 1; p <= Count; ++p)
            window->Buffer().at(p).key.fill(static_cast<std::uint8_t>(0x10 * p + 1));
        const MemoryBuffer before = window->Buffer();
        Fill("3", "1", "5");

        Click(c.transferButton);
        EXPECT_EQ(responder.errors, QStringList{c.message});
        EXPECT_EQ(Text("LWorkKey"), QStringLiteral("Work Key: %1").arg(StopKey));
        const auto* progress = Child<QProgressBar>("ProgressBar1");
        // Keys 3 and 4 are done, which makes 2 out of 5.
        EXPECT_EQ(progress->value(), StopKey - FirstKey);
        EXPECT_EQ(progress->maximum(), Count);

        const MemoryBuffer after = window->Buffer();
        // Destroying the window lets go of the line before the controller is stopped and its
        // memory read. The buffer had to be copied first, because it goes with the window.
        window.reset();
        const auto memory = controller.StopAndDump();
        ASSERT_TRUE(memory);
        const bool download = QString::fromLatin1(c.transferButton) == "BtnDownLoad";
        for (int k = FirstKey; k < FirstKey + Count; ++k) {
            const int p = k - FirstKey + 1;
            // A download is judged by what arrived in the buffer, an upload by what the buffer
            // held when it started.
            const KeyRecord& record = (download ? after : before).at(p);
            // A record has room for 16 key bytes, but the lock system may use fewer: four words a
            // key make 8. Bytes past keyLength are left out of the comparison.
            const std::vector<std::uint8_t> buffered(record.key.begin(),
                                                     record.key.begin() + memory->keyLength);
            const bool copied = buffered == memory->Key(k);
            // This checks both ways: keys 3 and 4 have to match, and keys 5 to 7 have to differ.
            EXPECT_EQ(copied, k < StopKey) << "key " << k;
            if (download && k >= StopKey) {
                EXPECT_EQ(after.at(p), before.at(p)) << "position " << p << " is untouched";
            }
        }
    }
}

// The transfer fields typed as a technician types them: keys at a cursor moved with Home, End
// and the arrows land there, and the run takes exactly what the fields show.
TEST_F(Window, TransferFieldsTakeKeysTypedAtTheCursor) {
    SimulatedController source({"--no-pacing", "--sync", "rfid", "--keys", "20"});
    ASSERT_TRUE(source.IsReady()) << source.ErrorText().toStdString();
    source.Port().close();
    Make(std::make_unique<platform::PosixSerialPort>());
    window->show();
    ASSERT_TRUE(window->ChoosePort(source.LinkPath()));
    const auto type = [&](const char* name, const QList<Qt::Key>& moves, const QString& typed) {
        auto* edit = Child<QLineEdit>(name);
        edit->setFocus();
        for (Qt::Key key : moves)
            QTest::keyClick(edit, key);
        QTest::keyClicks(edit, typed);
        return edit->text();
    };
    // The typed 1 joins the 1 already there and gives 11. For the count, the cursor ends up
    // between the 6 and the 4 of the initial 64, and Backspace takes the 6.
    EXPECT_EQ(type("dStrZRTKey", {Qt::Key_Home}, "1"), "11");
    EXPECT_EQ(type("dStrMemKey", {Qt::Key_End, Qt::Key_Backspace}, "5"), "5");
    EXPECT_EQ(type("dZRTKey", {Qt::Key_End, Qt::Key_Left, Qt::Key_Backspace}, ""), "4");

    Click("BtnDownLoad");
    EXPECT_TRUE(responder.errors.isEmpty()) << responder.errors.join('\n').toStdString();
    EXPECT_EQ(Text("LMemUsed"), QStringLiteral("Заети позиции: 4"));
    const MemoryBuffer buffer = window->Buffer();
    window.reset();
    const auto memory = source.StopAndDump();
    ASSERT_TRUE(memory);
    for (int k = 11; k <= 14; ++k) {
        // The run starts at lock key 11 and position 5, so key 11 is in position 5 and key 14 in
        // position 8.
        const KeyRecord& record = buffer.at(k - 11 + 5);
        EXPECT_EQ(
            std::vector<std::uint8_t>(record.key.begin(), record.key.begin() + memory->keyLength),
            memory->Key(k))
            << "key " << k;
    }
}

// Download 64 keys, save, clear, load, convert to V05 and back, upload to a second system.
TEST_F(Window, TechniciansRoundBetweenTwoLockSystems) {
    SimulatedController source({"--no-pacing", "--sync", "rfid", "--keys", "64"});
    SimulatedController target({"--no-pacing", "--sync", "ibutton"});
    ASSERT_TRUE(source.IsReady()) << source.ErrorText().toStdString();
    ASSERT_TRUE(target.IsReady()) << target.ErrorText().toStdString();
    source.Port().close();
    target.Port().close();
    Make(std::make_unique<platform::PosixSerialPort>());
    ASSERT_TRUE(window->ChoosePort(source.LinkPath()));

    Click("BtnModel");
    EXPECT_EQ(Text("LZRTAllKey"), QStringLiteral("Общ брой ключове: 64"));
    Click("BtnDownLoad");
    EXPECT_EQ(Text("LMemUsed"), QStringLiteral("Заети позиции: 64"));
    EXPECT_EQ(Text("LWorkKey"), QString());

    QTemporaryDir folder;
    responder.fileName = folder.filePath("keys.zrt");
    Click("BtnSaveFile");
    Click("BtnClrMem");
    EXPECT_EQ(Text("LMemUsed"), QStringLiteral("Заети позиции: 0"));
    Click("BtnLoadFile");
    EXPECT_EQ(Text("LMemUsed"), QStringLiteral("Заети позиции: 64"));
    Click("BtnConvertV05");
    Click("BtnConvertV06");
    EXPECT_EQ(responder.information.mid(1),
              (QStringList{QStringLiteral("Успешенo преобразувани към V05 - 64 ключа!"),
                           QStringLiteral("Успешенo преобразувани V06 - 64 ключа!")}));

    ASSERT_TRUE(window->ChoosePort(target.LinkPath()));
    Click("BtnUpLoad");
    EXPECT_TRUE(responder.errors.isEmpty()) << responder.errors.join('\n').toStdString();
    EXPECT_EQ(Text("LWorkKey"), QString());
    window.reset();
    const auto held = source.StopAndDump();
    const auto copied = target.StopAndDump();
    ASSERT_TRUE(held && copied);
    EXPECT_EQ(copied->keys, held->keys);
    EXPECT_EQ(copied->keys.size(), 64u);
}

} // namespace
} // namespace zrt::keycopy
