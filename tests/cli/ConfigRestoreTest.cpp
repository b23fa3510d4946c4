// What a restore of zrt config writes, against zrt-sim's registers: never a service request,
// the controller's own key position kept, a value the register cannot hold refused, and the dry
// run telling exactly what the restore then writes.
#include "ConfigFiles.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace zrt::cli {
namespace {

// Bits 5 to 7 of register 04 are functions 21 to 23 and the service requests at once: the
// controller clears the errors, marks the battery changed or the maintenance done (its counters
// erased for good) on any write of 04 with the bit set.
TEST(Config, ARestoreNeverSendsAServiceRequest) {
    QTemporaryDir folder;
    QTemporaryDir dumps;
    const QString dump = dumps.filePath("registers.txt");
    Simulator sim({"--register", "04=81", "--dump-registers", dump});
    const QString backup = folder.filePath("backup.json");
    ASSERT_EQ(Zrt({"config", "--port", sim.Port(), "--sync", "net", "backup", backup}).status,
              ExitOk);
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

    const ZrtRun dryRun = Zrt({"config", "--port", sim.Port(), "--sync", "net", "restore", backup,
                               "--dry-run", "--json"});
    ASSERT_EQ(dryRun.status, ExitOk) << dryRun.err.toStdString();
    const QJsonArray writes = Json(dryRun).value("writes").toArray();
    ASSERT_EQ(writes.size(), 1) << dryRun.out.toStdString();
    EXPECT_EQ(writes.at(0).toObject().value("id").toString(), QStringLiteral("function.0"));

    const ZrtRun restore =
        Zrt({"config", "--port", sim.Port(), "--sync", "net", "restore", backup});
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
    const ZrtRun diff = Zrt({"config", "--port", sim.Port(), "--sync", "net", "diff", backup});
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
        QStringList options = {};   // of the dry run and the restore
    };
    const auto noEdit = [](QJsonObject&) {};
    const auto formatTwoWithoutPosition = [](QJsonObject& backup) {
        backup.insert("formatVersion", 2);
        SetValue("parameters.keyPosition", QJsonValue::Null)(backup);
        SetValue("parameters.doorOpenTime", 60)(backup);
    };
    const auto doorOpen60 = SetValue("parameters.doorOpenTime", 60);
    const QString position = QStringLiteral("parameters.keyPosition");
    const QString door = QStringLiteral("parameters.doorOpenTime");
    // clang-format off
    const Case cases[] = {
        {"known model, position kept", {}, "06", "06", doorOpen60,
         ExitOk, {door}, {"01 06", "07 0C"}, {}},
        {"known model, position changed", {}, "05", "06", noEdit,
         ExitOk, {position}, {"01 05"}, {}},
        {"unknown model, controller's own position kept", unknownModel, "06", "06", doorOpen60,
         ExitOk, {door}, {"01 06", "07 0C"}, {}},
        {"unknown model, the model's position restored", unknownModel, "00", "06", noEdit,
         ExitOk, {position}, {"01 00"}, {}},
        {"unknown model, a position the model does not know", unknownModel, "05", "06", noEdit,
         ExitFileError, {}, {"01 06"}, {position, "05", "06", "--force"}},
        {"unknown model, a position the model does not know, forced", unknownModel, "05", "06",
         noEdit, ExitOk, {position}, {"01 05"}, {}, {"--force"}},
        {"an older backup without the position", unknownModel, "06", "06",
         formatTwoWithoutPosition, ExitOk, {door}, {"01 06", "07 0C"}, {}},
        {"a door-open time the register cannot hold", {}, "06", "06",
         SetValue("parameters.doorOpenTime", 62),
         ExitFileError, {}, {"07 06"}, {door, "62", "60", "65"}},
    };
    // clang-format on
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
        const QStringList command =
            QStringList{"config", "--port", sim.Port(), "--sync", "net", "restore", backup} +
            c.options;
        const ZrtRun dryRun = Zrt(command + QStringList{"--dry-run", "--json"});
        EXPECT_EQ(dryRun.status, c.status) << dryRun.err.toStdString();
        QStringList listed;
        for (const QJsonValue& write : Json(dryRun).value("writes").toArray())
            listed << write.toObject().value("id").toString();
        EXPECT_EQ(listed, c.writes) << dryRun.out.toStdString();
        EXPECT_EQ(Registers(dump), before);

        const ZrtRun restore = Zrt(command);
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
    }
}

} // namespace
} // namespace zrt::cli
