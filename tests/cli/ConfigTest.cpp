// zrt config against zrt-sim: backup, diff and restore, and the check of a backup before a
// restore writes any of it.
#include "ExitStatus.h"
#include "ZrtRun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace zrt::cli {
namespace {

// The register lines of a --dump-registers file ("RR VV"), without the running clock.
QStringList Registers(const QString& dump) {
    QFile file(dump);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << dump.toStdString();
    QStringList lines = QString::fromLatin1(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) { return line.indexOf(u' ') != 2; });
    return lines;
}

QJsonObject ReadJson(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

void WriteJson(const QString& path, const QJsonObject& object) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(object).toJson());
}

// The backup's settings with `edit` applied to each entry (return false to drop it).
template <typename Edit> void EditSettings(QJsonObject& backup, Edit edit) {
    QJsonArray settings;
    for (const QJsonValue& value : backup.value("settings").toArray()) {
        QJsonObject setting = value.toObject();
        if (edit(setting))
            settings.append(setting);
    }
    backup.insert("settings", settings);
}

// An edit of a backup that sets setting `id` to `value`.
std::function<void(QJsonObject&)> SetValue(const QString& id, const QJsonValue& value) {
    return [id, value](QJsonObject& backup) {
        EditSettings(backup, [&](QJsonObject& setting) {
            if (setting.value("id").toString() == id)
                setting.insert("value", value);
            return true;
        });
    };
}

QString MakeBackup(const QTemporaryDir& folder, const QStringList& simArguments = {}) {
    const QString backup = folder.filePath("backup.json");
    Simulator original(simArguments);
    const ZrtRun run = Zrt({"config", "--port", original.Port(), "backup", backup});
    EXPECT_EQ(run.status, ExitOk) << run.err.toStdString();
    return backup;
}

TEST(Config, BackupDiffRestoreRound) {
    QTemporaryDir folder;
    const QString backup = MakeBackup(folder);
    // Somebody switched function 2 on (register 02 is 03 in service) and set the door-open time
    // to 120 s on the controller.
    Simulator changed({"--register", "07=18", "--register", "02=07"});
    const ZrtRun diff = Zrt({"config", "--port", changed.Port(), "diff", backup});
    ASSERT_EQ(diff.status, ExitDiffers) << diff.err.toStdString();
    const QStringList lines = diff.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << diff.out.toStdString();
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("2. Входно Звънче: контролер да, файл не")))
        << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral(
        "Максимално време за  отворена врата (5-1250 сек.): контролер 120, файл 30")))
        << lines.at(1).toStdString();

    const ZrtRun restore = Zrt({"config", "--port", changed.Port(), "restore", backup});
    ASSERT_EQ(restore.status, ExitOk) << restore.err.toStdString() << restore.out.toStdString();
    const ZrtRun after = Zrt({"config", "--port", changed.Port(), "diff", backup, "--json"});
    EXPECT_EQ(after.status, ExitOk) << after.out.toStdString();
    EXPECT_TRUE(Json(after).value("equal").toBool());
}

TEST(Config, AReadAsksAgainAfterAFailedExchangeButNotForever) {
    QTemporaryDir folder;
    {
        // Exchanges 1 and 2 identify; the fourth is a register read of the functions.
        Simulator once({"--fault", "no-echo@4"});
        const ZrtRun run = Zrt({"config", "--port", once.Port(), "backup", folder.filePath("a")});
        EXPECT_EQ(run.status, ExitOk) << run.err.toStdString();
    }
    Simulator always({"--fault", "no-echo@3", "--fault", "no-echo@4", "--fault", "no-echo@5",
                      "--fault", "no-echo@6"});
    const ZrtRun run = Zrt({"config", "--port", always.Port(), "backup", folder.filePath("b")});
    EXPECT_EQ(run.status, ExitNoAnswer);
    EXPECT_TRUE(run.err.contains(QStringLiteral("ErrorNumber: 1"))) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(folder.filePath("b")));
}

TEST(Config, RestoreRefusesAnotherModelUnlessForced) {
    QTemporaryDir folder;
    const QString backup = MakeBackup(folder, {"--model", "C300-0100"});
    Simulator sim;
    const ZrtRun refused = Zrt({"config", "--port", sim.Port(), "restore", backup});
    EXPECT_EQ(refused.status, ExitWriteFailed);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("C300-0100"))) << refused.err.toStdString();
    EXPECT_EQ(Zrt({"config", "--port", sim.Port(), "restore", backup, "--force"}).status, ExitOk);
}

TEST(Config, ARestoreThatTheLineCutsShortNamesWhatWasAndWasNotWritten) {
    QTemporaryDir folder;
    const QString backup = MakeBackup(folder);
    QTemporaryDir dumps;
    const QString dump = dumps.filePath("registers.txt");
    // Function 2 switched on, door-open and buzzer times changed since the backup; the cable is
    // pulled once the functions' three registers and the door-open time are written.
    Simulator changed({"--register", "02=07", "--register", "07=18", "--register", "08=14",
                       "--dump-registers", dump, "--silent-after-writes", "4"});
    const ZrtRun restore = Zrt({"config", "--port", changed.Port(), "restore", backup});
    EXPECT_EQ(restore.status, ExitWriteFailed) << restore.err.toStdString();
    const QStringList lines = restore.err.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 4) << restore.err.toStdString();
    const qsizetype first = lines.size() - 4;
    EXPECT_TRUE(lines.at(first).startsWith(
        QStringLiteral("zrt: Параметрите не се записаха: контролерът не отговори на команда")))
        << restore.err.toStdString();
    EXPECT_EQ(lines.at(first + 1),
              QStringLiteral("zrt: Записани: Програмируеми Функции 0-7, Програмируеми Функции "
                             "8-15, Програмируеми Функции 16-23, Максимално време за  отворена "
                             "врата (5-1250 сек.)."));
    EXPECT_EQ(lines.at(first + 2),
              QStringLiteral("zrt: Без потвърждение: Време за свирене на Зумера (1 - 250 сек.)."));
    EXPECT_EQ(lines.at(first + 3),
              QStringLiteral("zrt: Незаписани: Бутон Отключване, Позиция на ключовете, Време за "
                             "презаключване (1-250 сек.), Събития за Памет: Събитие 01 - 08, "
                             "Събития за Памет: Събитие 09 - 16."));
    EXPECT_TRUE(restore.out.isEmpty()) << restore.out.toStdString();
    // What the lines say is what the controller holds.
    const QStringList registers = Registers(dump);
    for (const char* held : {"02 03", "07 06", "08 14"})
        EXPECT_TRUE(registers.contains(QString::fromLatin1(held)))
            << held << "\n"
            << registers.join(u' ').toStdString();
}

TEST(Config, RestoreChecksTheWholeFileAndWritesNothingWhenAnySettingIsWrong) {
    QTemporaryDir folder;
    const QString backup = MakeBackup(folder);
    QJsonObject edited = ReadJson(backup);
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
    settings.append(QJsonObject{{"id", "function.24"}, {"value", true}});
    settings.append(QJsonObject{{"id", "event.01"}, {"value", false}});
    edited.insert("settings", settings);
    WriteJson(backup, edited);

    QTemporaryDir dumps;
    const QString dump = dumps.filePath("registers.txt");
    Simulator sim({"--dump-registers", dump});
    const QStringList before = Registers(dump);
    for (const bool dryRun : {false, true}) {
        QStringList arguments{"config", "--port", sim.Port(), "restore", backup};
        if (dryRun)
            arguments << "--dry-run";
        const ZrtRun run = Zrt(arguments);
        EXPECT_EQ(run.status, ExitFileError) << run.err.toStdString();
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
        EXPECT_TRUE(run.err.contains(QStringLiteral("Нищо не е записано: 7 грешки")))
            << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    EXPECT_EQ(Registers(dump), before);
}

TEST(Config, DryRunPrintsWhatARestoreWouldWriteAndWritesNothing) {
    QTemporaryDir folder;
    const QString backup = MakeBackup(folder);
    QTemporaryDir dumps;
    const QString dump = dumps.filePath("registers.txt");
    Simulator changed({"--register", "07=18", "--register", "02=07", "--dump-registers", dump});
    const QStringList before = Registers(dump);

    const ZrtRun text = Zrt({"config", "--port", changed.Port(), "restore", backup, "--dry-run"});
    ASSERT_EQ(text.status, ExitOk) << text.err.toStdString();
    const QStringList lines = text.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << text.out.toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("2. Входно Звънче: да -> не"));
    EXPECT_EQ(lines.at(1),
              QStringLiteral("Максимално време за  отворена врата (5-1250 сек.): 120 -> 30"));
    EXPECT_TRUE(lines.at(2).contains(QStringLiteral("нищо не е записано")))
        << lines.at(2).toStdString();

    const ZrtRun json =
        Zrt({"config", "--port", changed.Port(), "restore", backup, "--dry-run", "--json"});
    ASSERT_EQ(json.status, ExitOk) << json.err.toStdString();
    const QJsonArray writes = Json(json).value("writes").toArray();
    ASSERT_EQ(writes.size(), 2) << json.out.toStdString();
    EXPECT_EQ(writes.at(0).toObject().value("id").toString(), QStringLiteral("function.2"));
    EXPECT_EQ(writes.at(0).toObject().value("controller"), QJsonValue(true));
    EXPECT_EQ(writes.at(0).toObject().value("file"), QJsonValue(false));
    EXPECT_EQ(writes.at(1).toObject().value("id").toString(),
              QStringLiteral("parameters.doorOpenTime"));
    EXPECT_EQ(writes.at(1).toObject().value("controller"), QJsonValue(120));
    EXPECT_EQ(writes.at(1).toObject().value("file"), QJsonValue(30));

    EXPECT_EQ(Registers(dump), before);
}

TEST(Config, DiffNamesEachSettingByIdWithTypedValuesAndTheWindowsKeyPosition) {
    QTemporaryDir folder;
    const QString backup = MakeBackup(folder);
    // Key position register 05, the parameters window's "Поз.  5" of A100-0100's list; the
    // backup has 06, the window's "Поз.  6  -  999  кл.".
    Simulator changed({"--register", "01=05", "--register", "09=00"});
    const ZrtRun text = Zrt({"config", "--port", changed.Port(), "diff", backup});
    ASSERT_EQ(text.status, ExitDiffers) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("Бутон Отключване: контролер не, файл да\n")))
        << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(
        QStringLiteral("Позиция на ключовете: контролер Поз.  5  -  512  кл.  (1000  памет), "
                       "файл Поз.  6  -  999  кл.  (  100  памет)\n")))
        << text.out.toStdString();

    const ZrtRun json = Zrt({"config", "--port", changed.Port(), "diff", backup, "--json"});
    ASSERT_EQ(json.status, ExitDiffers) << json.err.toStdString();
    const QJsonArray differences = Json(json).value("differences").toArray();
    ASSERT_EQ(differences.size(), 2) << json.out.toStdString();
    EXPECT_EQ(differences.at(0).toObject().value("id").toString(),
              QStringLiteral("parameters.unlockButton"));
    EXPECT_EQ(differences.at(0).toObject().value("controller"), QJsonValue(false));
    EXPECT_EQ(differences.at(0).toObject().value("file"), QJsonValue(true));
    const QJsonObject position = differences.at(1).toObject();
    EXPECT_EQ(position.value("id").toString(), QStringLiteral("parameters.keyPosition"));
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
    first.insert("formatVersion", 1);
    EditSettings(first, [](QJsonObject& setting) {
        if (setting.value("id").toString() == "parameters.keyPosition")
            setting.insert("value", 7);
        return true;
    });
    WriteJson(backup, first);
    Simulator sim;
    const ZrtRun diff = Zrt({"config", "--port", sim.Port(), "diff", backup});
    EXPECT_EQ(diff.status, ExitOk) << diff.out.toStdString() << diff.err.toStdString();
}

// Bits 5 to 7 of register 04 are functions 21 to 23 and the service requests at once: the
// controller clears the errors, marks the battery changed or the maintenance done (its counters
// erased for good) on any write of 04 with the bit set.
TEST(Config, ARestoreNeverSendsAServiceRequest) {
    QTemporaryDir folder;
    QTemporaryDir dumps;
    const QString dump = dumps.filePath("registers.txt");
    Simulator sim({"--register", "04=81", "--dump-registers", dump});
    const QString backup = folder.filePath("backup.json");
    ASSERT_EQ(Zrt({"config", "--port", sim.Port(), "backup", backup}).status, ExitOk);
    QJsonObject edited = ReadJson(backup);
    for (const QJsonValue& value : edited.value("settings").toArray()) {
        const QJsonObject setting = value.toObject();
        if (setting.value("id").toString() == "function.23") {
            EXPECT_EQ(setting.value("value"), QJsonValue(true));
            EXPECT_EQ(setting.value("writable"), QJsonValue(false));
        }
    }
    SetValue("function.0", false)(edited);
    WriteJson(backup, edited);
    const QStringList before = Registers(dump);

    const ZrtRun dryRun =
        Zrt({"config", "--port", sim.Port(), "restore", backup, "--dry-run", "--json"});
    ASSERT_EQ(dryRun.status, ExitOk) << dryRun.err.toStdString();
    const QJsonArray writes = Json(dryRun).value("writes").toArray();
    ASSERT_EQ(writes.size(), 1) << dryRun.out.toStdString();
    EXPECT_EQ(writes.at(0).toObject().value("id").toString(), QStringLiteral("function.0"));

    const ZrtRun restore = Zrt({"config", "--port", sim.Port(), "restore", backup});
    EXPECT_EQ(restore.status, ExitOk) << restore.err.toStdString() << restore.out.toStdString();
    const QStringList after = Registers(dump);
    EXPECT_TRUE(after.contains("02 02")) << after.join(u' ').toStdString();
    EXPECT_TRUE(after.contains("04 01")) << after.join(u' ').toStdString();
    // The operation counters and the service dates are as they were.
    for (const QString& line : before) {
        if (!line.startsWith("02 ") && !line.startsWith("04 ")) {
            EXPECT_TRUE(after.contains(line)) << line.toStdString();
        }
    }
    // A request the controller no longer shows is no setting that differs.
    const ZrtRun diff = Zrt({"config", "--port", sim.Port(), "diff", backup});
    EXPECT_EQ(diff.status, ExitOk) << diff.out.toStdString();
}

// A dry run and a restore of the same backup on the same controller: what the dry run says it
// would write is what the restore writes, and a backup that one refuses the other refuses too.
TEST(Config, DryRunAndRestoreAgreeWithWhatTheControllerHoldsAfterwards) {
    const QStringList unknownModel{"--model", "D900-0100"};
    struct Case {
        const char* name;
        QStringList model;
        const char* backedUpPosition; // register 01 of the controller backed up
        const char* heldPosition;     // register 01 of the controller restored to
        std::function<void(QJsonObject&)> edit;
        ExitStatus status;
        QStringList writes;         // what the dry run lists
        QStringList heldAfterwards; // registers ("RR VV") the controller then holds
        QStringList refusal;        // what the refusal names
    };
    const auto noEdit = [](QJsonObject&) {};
    const auto formatTwoWithoutPosition = [](QJsonObject& backup) {
        backup.insert("formatVersion", 2);
        SetValue("parameters.keyPosition", QJsonValue::Null)(backup);
        SetValue("parameters.doorOpenTime", 60)(backup);
    };
    const Case cases[] = {
        {"known model, position kept",
         {},
         "06",
         "06",
         SetValue("parameters.doorOpenTime", 60),
         ExitOk,
         {"parameters.doorOpenTime"},
         {"01 06", "07 0C"},
         {}},
        {"known model, position changed",
         {},
         "05",
         "06",
         noEdit,
         ExitOk,
         {"parameters.keyPosition"},
         {"01 05"},
         {}},
        {"unknown model, controller's own position kept",
         unknownModel,
         "06",
         "06",
         SetValue("parameters.doorOpenTime", 60),
         ExitOk,
         {"parameters.doorOpenTime"},
         {"01 06", "07 0C"},
         {}},
        {"unknown model, the model's position restored",
         unknownModel,
         "00",
         "06",
         noEdit,
         ExitOk,
         {"parameters.keyPosition"},
         {"01 00"},
         {}},
        {"unknown model, a position the model does not know",
         unknownModel,
         "05",
         "06",
         noEdit,
         ExitFileError,
         {},
         {"01 06"},
         {"parameters.keyPosition", "05", "06"}},
        {"an older backup without the position",
         unknownModel,
         "06",
         "06",
         formatTwoWithoutPosition,
         ExitOk,
         {"parameters.doorOpenTime"},
         {"01 06", "07 0C"},
         {}},
        {"a door-open time the register cannot hold",
         {},
         "06",
         "06",
         SetValue("parameters.doorOpenTime", 62),
         ExitFileError,
         {},
         {"07 06"},
         {"parameters.doorOpenTime", "62", "60", "65"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString backup =
            MakeBackup(folder, c.model + QStringList{"--register",
                                                     QStringLiteral("01=") + c.backedUpPosition});
        QJsonObject edited = ReadJson(backup);
        c.edit(edited);
        WriteJson(backup, edited);

        QTemporaryDir dumps;
        const QString dump = dumps.filePath("registers.txt");
        Simulator sim(c.model + QStringList{"--register", QStringLiteral("01=") + c.heldPosition,
                                            "--dump-registers", dump});
        const QStringList before = Registers(dump);
        const ZrtRun dryRun =
            Zrt({"config", "--port", sim.Port(), "restore", backup, "--dry-run", "--json"});
        EXPECT_EQ(dryRun.status, c.status) << dryRun.err.toStdString();
        QStringList listed;
        for (const QJsonValue& write : Json(dryRun).value("writes").toArray())
            listed << write.toObject().value("id").toString();
        EXPECT_EQ(listed, c.writes) << dryRun.out.toStdString();
        EXPECT_EQ(Registers(dump), before);

        const ZrtRun restore = Zrt({"config", "--port", sim.Port(), "restore", backup});
        EXPECT_EQ(restore.status, c.status) << restore.err.toStdString();
        for (const QString& named : c.refusal) {
            EXPECT_TRUE(dryRun.err.contains(named)) << named.toStdString() << "\n"
                                                    << dryRun.err.toStdString();
            EXPECT_TRUE(restore.err.contains(named)) << named.toStdString() << "\n"
                                                     << restore.err.toStdString();
        }
        const QStringList after = Registers(dump);
        for (const QString& held : c.heldAfterwards)
            EXPECT_TRUE(after.contains(held)) << held.toStdString() << "\n"
                                              << after.join(u' ').toStdString();
        if (c.status != ExitOk) {
            EXPECT_EQ(after, before);
            continue;
        }
        // Only what the dry run listed has changed.
        QStringList changed;
        for (const QString& line : after) {
            if (!before.contains(line))
                changed << line.left(2);
        }
        EXPECT_EQ(changed.size(), c.writes.size()) << changed.join(u' ').toStdString();
        const ZrtRun diff = Zrt({"config", "--port", sim.Port(), "diff", backup});
        EXPECT_EQ(diff.status, ExitOk) << diff.out.toStdString();
    }
}

} // namespace
} // namespace zrt::cli
