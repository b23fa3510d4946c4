// zrt config against zrt-sim: backup, diff and restore, and the check of a backup before a
// restore writes any of it.
#include "ConfigFiles.h"
#include "cli/ExitStatus.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zrt::cli {
namespace {

// MakeBackup's simulator is gone when it returns, so the diff and the restore run against a second
// one that starts with two registers changed. The restore is judged by another diff, which must
// find nothing left.
TEST(Config, BackupDiffRestoreRound) {
    QTemporaryDir folder;
    const QString backup = MakeBackup(folder);
    // Somebody switched function 2 on (register 02 is 03 in service) and set the door-open time
    // to 120 s on the controller.
    Simulator changed({"--register", "07=18", "--register", "02=07"});
    const ZrtRun diff = Zrt({"config", "--port", changed.Port(), "--sync", "net", "diff", backup});
    // A difference has its own status, apart from success and from a failed exchange, so a script
    // can tell them apart without reading the text.
    ASSERT_EQ(diff.status, ExitDiffers) << diff.err.toStdString();
    const QStringList lines = diff.out.split(u'\n', Qt::SkipEmptyParts);
    // Settings that agree are not printed; the two lines are the two registers changed above.
    ASSERT_EQ(lines.size(), 2) << diff.out.toStdString();
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("2. Входно Звънче: контролер да, файл не")))
        << lines.at(0).toStdString();
    // Register 07 counts in steps of 5 s: hexadecimal 18 is 24, and 24 * 5 = 120. The backup was
    // made with 06, which is 30 s.
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral(
        "Максимално време за  отворена врата (5-1250 сек.): контролер 120, файл 30")))
        << lines.at(1).toStdString();

    const ZrtRun restore =
        Zrt({"config", "--port", changed.Port(), "--sync", "net", "restore", backup});
    ASSERT_EQ(restore.status, ExitOk) << restore.err.toStdString() << restore.out.toStdString();
    const ZrtRun after =
        Zrt({"config", "--port", changed.Port(), "--sync", "net", "diff", backup, "--json"});
    EXPECT_EQ(after.status, ExitOk) << after.out.toStdString();
    EXPECT_TRUE(Json(after).value("equal").toBool());
}

TEST(Config, AReadAsksAgainAfterAFailedExchangeButNotForever) {
    QTemporaryDir folder;
    {
        // Exchanges 1 and 2 identify; the fourth is a register read of the functions.
        Simulator once({"--fault", "no-echo@4"});
        // One exchange fails and the next has no fault, so asking once more is enough for the
        // backup to succeed.
        const ZrtRun run =
            Zrt({"config", "--port", once.Port(), "--sync", "net", "backup", folder.filePath("a")});
        EXPECT_EQ(run.status, ExitOk) << run.err.toStdString();
    }
    // Four faults in a row, from the first exchange after the identification. A read that asked a
    // fifth time would reach exchange 7, which has no fault, and the backup would succeed; the
    // test therefore fails if the limit is raised that far.
    Simulator always({"--fault", "no-echo@3", "--fault", "no-echo@4", "--fault", "no-echo@5",
                      "--fault", "no-echo@6"});
    const ZrtRun run =
        Zrt({"config", "--port", always.Port(), "--sync", "net", "backup", folder.filePath("b")});
    EXPECT_EQ(run.status, ExitNoAnswer);
    EXPECT_TRUE(run.err.contains(QStringLiteral("(не се върна ехо на изпратеното)")))
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("ErrorNumber")))
        << "the history's form stays in it";
    // A backup that could not read everything leaves no file behind, so nobody can take a partial
    // one for a whole one.
    EXPECT_FALSE(QFile::exists(folder.filePath("b")));
}

TEST(Config, RestoreRefusesAnotherModelUnlessForced) {
    QTemporaryDir folder;
    // The backup comes from a C300-0100, while the simulator below runs with its default model.
    const QString backup = MakeBackup(folder, {"--model", "C300-0100"});
    Simulator sim;
    const ZrtRun refused =
        Zrt({"config", "--port", sim.Port(), "--sync", "net", "restore", backup});
    // Another model gives the status of a failed write, not ExitFileError, which the tests of
    // wrong settings expect. The message names the model the file was made from.
    EXPECT_EQ(refused.status, ExitWriteFailed);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("C300-0100"))) << refused.err.toStdString();
    EXPECT_EQ(
        Zrt({"config", "--port", sim.Port(), "--sync", "net", "restore", backup, "--force"}).status,
        ExitOk);
}

// The restore sends its registers in a fixed order, and the line goes dead after the fourth write.
// The messages must sort the settings into three groups: confirmed, sent without an answer, and
// not reached. The dump then shows whether they told the truth.
TEST(Config, ARestoreThatTheLineCutsShortNamesWhatWasAndWasNotWritten) {
    QTemporaryDir folder;
    const QString backup = MakeBackup(folder);
    QTemporaryDir dumps;
    const QString dump = dumps.filePath("registers.txt");
    // Function 2 switched on, door-open and buzzer times changed since the backup; the cable is
    // pulled once the functions' three registers and the door-open time are written.
    Simulator changed({"--register", "02=07", "--register", "07=18", "--register", "08=14",
                       "--dump-registers", dump, "--silent-after-writes", "4"});
    const ZrtRun restore =
        Zrt({"config", "--port", changed.Port(), "--sync", "net", "restore", backup});
    EXPECT_EQ(restore.status, ExitWriteFailed) << restore.err.toStdString();
    const QStringList lines = restore.err.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 4) << restore.err.toStdString();
    // The four lines are counted from the end, so notices printed before them do no harm. The
    // ASSERT above keeps the index from going negative.
    const qsizetype first = lines.size() - 4;
    EXPECT_TRUE(lines.at(first).startsWith(
        QStringLiteral("zrt: Параметрите не се записаха: контролерът не отговори на команда")))
        << restore.err.toStdString();
    // The functions go out a register at a time, eight to a register, so they are named by group.
    // All three groups were written although function 2 alone had changed. With the door-open time
    // they make up the four writes.
    EXPECT_EQ(lines.at(first + 1),
              QStringLiteral("zrt: Записани: Програмируеми Функции 0-7, Програмируеми Функции "
                             "8-15, Програмируеми Функции 16-23, Максимално време за  отворена "
                             "врата (5-1250 сек.)."));
    // The buzzer time was the fifth write. From zrt's side its fate is open, as the controller may
    // have taken it before the line went dead, so it belongs to neither of the other groups.
    EXPECT_EQ(lines.at(first + 2),
              QStringLiteral("zrt: Без потвърждение: Време за свирене на Зумера (1 - 250 сек.)."));
    // This group holds what comes after the buzzer time in the order of writing, including
    // settings that did not differ from the backup.
    EXPECT_EQ(lines.at(first + 3),
              QStringLiteral("zrt: Незаписани: Бутон Отключване, Позиция на ключовете, Време за "
                             "презаключване (1-250 сек.), Събития за Памет: Събитие 01 - 08, "
                             "Събития за Памет: Събитие 09 - 16."));
    EXPECT_TRUE(restore.out.isEmpty()) << restore.out.toStdString();
    // What the lines say is what the controller holds.
    const QStringList registers = Registers(dump);
    // Function 2 is off again (07 became 03) and the door-open time is back at 06, or 30 s.
    // Register 08 still has the 14 the simulator started with, so the unconfirmed write did not
    // arrive.
    for (const char* held : {"02 03", "07 06", "08 14"})
        EXPECT_TRUE(registers.contains(QString::fromLatin1(held)))
            << held << "\n"
            << registers.join(u' ').toStdString();
}

TEST(Config, RestoreChecksTheWholeFileAndWritesNothingWhenAnySettingIsWrong) {
    QTemporaryDir folder;
    const QString backup = MakeBackup(folder);
    QJsonObject edited = ReadJson(backup);
    // The edit makes five of the seven errors: a wrong type in function.3 and buzzerTime, a value
    // out of range in doorOpenTime and keyPosition, and event.05 dropped by returning false. The
    // change to function.2 is valid and is not counted.
    EditSettings(edited, [](QJsonObject& setting) {
        const QString id = setting.value("id").toString();
        if (id == "function.3") // a person's "yes" is no boolean
            setting.insert("value", "yes");
        if (id == "function.2") // a change that a half restore would already have written
            setting.insert("value", true);
        if (id == "parameters.doorOpenTime")
            setting.insert("value", 2000);
        if (id == "parameters.buzzerTime")
            setting.insert("value", "10");
        if (id == "parameters.keyPosition")
            setting.insert("value", 9);
        return id != "event.05";
    });
    QJsonArray settings = edited.value("settings").toArray();
    // The last two errors are an id that does not exist, as the functions end at 23, and a second
    // entry for event.01, whose first one is still in the array.
    settings.append(QJsonObject{{"id", "function.24"}, {"value", true}});
    settings.append(QJsonObject{{"id", "event.01"}, {"value", false}});
    edited.insert("settings", settings);
    WriteJson(backup, edited);

    QTemporaryDir dumps;
    const QString dump = dumps.filePath("registers.txt");
    Simulator sim({"--dump-registers", dump});
    const QStringList before = Registers(dump);
    // The real restore goes first and the dry run second, both with the same errors expected. The
    // registers are compared once after the loop, which covers both runs.
    for (const bool dryRun : {false, true}) {
        QStringList arguments{"config", "--port", sim.Port(), "--sync", "net", "restore", backup};
        if (dryRun)
            arguments << "--dry-run";
        const ZrtRun run = Zrt(arguments);
        EXPECT_EQ(run.status, ExitFileError) << run.err.toStdString();
        // All the errors must be in one message, so that a person can correct the file in one go.
        // A check that stopped at the first one would fail on the other names.
        for (const char* named :
             {"function.3 (3. Изход Статус от врата): трябва да е true или false, а е \"yes\"",
              "parameters.doorOpenTime",
              "parameters.buzzerTime (Време за свирене на Зумера (1 - "
              "250 сек.)): трябва да е цяло число секунди, а е \"10\"",
              "parameters.keyPosition", "event.05 (Събития за Памет: Събитие 05): липсва във файла",
              "function.24: непозната настройка",
              "event.01 (Събития за Памет: Събитие 01): е във "
              "файла повече от веднъж"})
            EXPECT_TRUE(run.err.contains(QString::fromUtf8(named))) << named << "\n"
                                                                    << run.err.toStdString();
        // The count shows that nothing beyond the seven was reported, such as the valid change to
        // function.2.
        EXPECT_TRUE(run.err.contains(QStringLiteral("Нищо не е записано: 7 грешки")))
            << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    // Had settings been written as they were checked, function.2 would already have changed
    // register 02.
    EXPECT_EQ(Registers(dump), before);
}

TEST(Config, DryRunPrintsWhatARestoreWouldWriteAndWritesNothing) {
    QTemporaryDir folder;
    const QString backup = MakeBackup(folder);
    QTemporaryDir dumps;
    const QString dump = dumps.filePath("registers.txt");
    Simulator changed({"--register", "07=18", "--register", "02=07", "--dump-registers", dump});
    // The dump is there before the first command, so this is the state the simulator started with.
    const QStringList before = Registers(dump);

    const ZrtRun text =
        Zrt({"config", "--port", changed.Port(), "--sync", "net", "restore", backup, "--dry-run"});
    ASSERT_EQ(text.status, ExitOk) << text.err.toStdString();
    const QStringList lines = text.out.split(u'\n', Qt::SkipEmptyParts);
    // Two changes and a closing line that says nothing was written.
    ASSERT_EQ(lines.size(), 3) << text.out.toStdString();
    // The arrow runs from what the controller holds to what the file would put there.
    EXPECT_EQ(lines.at(0), QStringLiteral("2. Входно Звънче: да -> не"));
    EXPECT_EQ(lines.at(1),
              QStringLiteral("Максимално време за  отворена врата (5-1250 сек.): 120 -> 30"));
    EXPECT_TRUE(lines.at(2).contains(QStringLiteral("нищо не е записано")))
        << lines.at(2).toStdString();

    const ZrtRun json = Zrt({"config", "--port", changed.Port(), "--sync", "net", "restore", backup,
                             "--dry-run", "--json"});
    ASSERT_EQ(json.status, ExitOk) << json.err.toStdString();
    const QJsonArray writes = Json(json).value("writes").toArray();
    // The closing line of the text has no entry here; the array has the two writes alone, in the
    // same order as the text.
    ASSERT_EQ(writes.size(), 2) << json.out.toStdString();
    EXPECT_EQ(writes.at(0).toObject().value("id").toString(), QStringLiteral("function.2"));
    // Values keep their JSON types, a boolean for a function and a number of seconds for a time,
    // so a program need not parse the words of the text output.
    EXPECT_EQ(writes.at(0).toObject().value("controller"), QJsonValue(true));
    EXPECT_EQ(writes.at(0).toObject().value("file"), QJsonValue(false));
    EXPECT_EQ(writes.at(1).toObject().value("id").toString(),
              QStringLiteral("parameters.doorOpenTime"));
    EXPECT_EQ(writes.at(1).toObject().value("controller"), QJsonValue(120));
    EXPECT_EQ(writes.at(1).toObject().value("file"), QJsonValue(30));

    // One comparison after both dry runs, so neither the text form nor the JSON form has written
    // anything.
    EXPECT_EQ(Registers(dump), before);
}

TEST(Config, DiffNamesEachSettingByIdWithTypedValuesAndTheWindowsKeyPosition) {
    QTemporaryDir folder;
    const QString backup = MakeBackup(folder);
    // Key position register 05, the parameters window's "Поз.  5" of A100-0100's list; the
    // backup has 06, the window's "Поз.  6  -  999  кл.".
    Simulator changed({"--register", "01=05", "--register", "09=00"});
    const ZrtRun text = Zrt({"config", "--port", changed.Port(), "--sync", "net", "diff", backup});
    ASSERT_EQ(text.status, ExitDiffers) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("Бутон Отключване: контролер не, файл да\n")))
        << text.out.toStdString();
    // The text of a position comes from the model's list and is compared with its runs of spaces,
    // so a change in that list's layout fails here.
    EXPECT_TRUE(text.out.contains(
        QStringLiteral("Позиция на ключовете: контролер Поз.  5  -  512  кл.  (1000  памет), "
                       "файл Поз.  6  -  999  кл.  (  100  памет)\n")))
        << text.out.toStdString();

    const ZrtRun json =
        Zrt({"config", "--port", changed.Port(), "--sync", "net", "diff", backup, "--json"});
    ASSERT_EQ(json.status, ExitDiffers) << json.err.toStdString();
    const QJsonArray differences = Json(json).value("differences").toArray();
    ASSERT_EQ(differences.size(), 2) << json.out.toStdString();
    // The unlock button comes before the key position, although its register, 09, has the higher
    // number: the differences follow the order of the settings and not that of the registers.
    EXPECT_EQ(differences.at(0).toObject().value("id").toString(),
              QStringLiteral("parameters.unlockButton"));
    EXPECT_EQ(differences.at(0).toObject().value("controller"), QJsonValue(false));
    EXPECT_EQ(differences.at(0).toObject().value("file"), QJsonValue(true));
    const QJsonObject position = differences.at(1).toObject();
    EXPECT_EQ(position.value("id").toString(), QStringLiteral("parameters.keyPosition"));
    // The number is the value of register 01 as it stands, 5 and 6; the words of the window are in
    // a field of their own.
    EXPECT_EQ(position.value("controller"), QJsonValue(5));
    EXPECT_EQ(position.value("file"), QJsonValue(6));
    EXPECT_EQ(position.value("fileText").toString(),
              QStringLiteral("Поз.  6  -  999  кл.  (  100  памет)"));
}

TEST(Config, ABackupOfTheFirstFormatIsReadInTheWindowsNumbering) {
    QTemporaryDir folder;
    const QString backup = MakeBackup(folder);
    // The first zrt wrote register 01 = 06 as key position 7 and called the format 1.
    QJsonObject first = ReadJson(backup);
    // The version and the position have to change together. Format 1 counts positions from one
    // higher, so its 7 is register 06; a 6 left under version 1 would stand for register 05 and
    // the diff would report it.
    first.insert("formatVersion", 1);
    EditSettings(first, [](QJsonObject& setting) {
        if (setting.value("id").toString() == "parameters.keyPosition")
            setting.insert("value", 7);
        return true;
    });
    WriteJson(backup, first);
    Simulator sim;
    const ZrtRun diff = Zrt({"config", "--port", sim.Port(), "--sync", "net", "diff", backup});
    // The simulator holds 06 by default, so success means that the 7 was converted on reading.
    // Taken as it stands it would differ from the controller's 6.
    EXPECT_EQ(diff.status, ExitOk) << diff.out.toStdString() << diff.err.toStdString();
}

} // namespace
} // namespace zrt::cli
