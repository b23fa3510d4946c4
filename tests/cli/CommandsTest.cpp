// The commands a technician asks for, against zrt-sim: ping, problems, maintenance, the key list
// and the users list, each as text and as JSON.
#include "ZrtRun.h"
#include "cli/ExitStatus.h"
#include "platform/CodePage.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zrt::cli {
namespace {

// The check is EXPECT because ASSERT can't be used in a function that returns a value. When the
// open fails the test is marked failed and goes on with an empty array.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// A failed ASSERT here leaves this helper, not the test that called it. The file is closed when
// `file` goes out of scope, so a zrt started after the call reads all the bytes.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

TEST(Commands, PingSaysWhetherAndHowFastTheControllerAnswers) {
    Simulator sim({"--sync", "rfid"});
    // Ping gets no --sync, so the line type it reports can't have come from the arguments.
    const ZrtRun text = Zrt({"ping", "--port", sim.Port(), "--count", "2"});
    ASSERT_EQ(text.status, ExitOk) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("линия RFID, време "))) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("Отговори: 2 от 2"))) << text.out.toStdString();
    const ZrtRun json = Zrt({"ping", "--port", sim.Port(), "--count", "3", "--json"});
    ASSERT_EQ(json.status, ExitOk) << json.err.toStdString();
    EXPECT_EQ(Json(json).value("answered").toInt(), 3);
    EXPECT_EQ(Json(json).value("lineType").toString(), QStringLiteral("RFID"));
    EXPECT_GT(Json(json).value("min").toDouble(), 0.0);

    Simulator silent({"--fault", "silence"});
    // Without an answer the summary still goes to standard output, as 0 of 1, and the status tells
    // a script the same.
    const ZrtRun none = Zrt({"ping", "--port", silent.Port(), "--count", "1", "--timeout", "1"});
    EXPECT_EQ(none.status, ExitNoAnswer) << none.out.toStdString();
    EXPECT_TRUE(none.out.contains(QStringLiteral("Отговори: 0 от 1"))) << none.out.toStdString();
}

TEST(Commands, ProblemsAreTheConditionsTheWindowShows) {
    // Conditions 1, 3 and 9; bits 12 to 15 carry none.
    Simulator sim({"--problems", "F105"});
    const ZrtRun text = Zrt({"problems", "--port", sim.Port(), "--sync", "net"});
    ASSERT_EQ(text.status, ExitOk) << text.err.toStdString();
    const QStringList lines = text.out.split(u'\n', Qt::SkipEmptyParts);
    // The value is a bit mask in which bit n is condition n + 1: F105 has bits 0, 2 and 8 set
    // below bit 12. The text has a line for each of bits 0 to 11, set or not, so the line at index
    // 8 is condition 9.
    ASSERT_EQ(lines.size(), 12) << text.out.toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("1. Грешен Ключ: да"));
    EXPECT_EQ(lines.at(1), QStringLiteral("2. Проблем при Заключване: не"));
    EXPECT_EQ(lines.at(8), QStringLiteral("9. Авария -  без профилактика: да"));
    const ZrtRun json = Zrt({"problems", "--port", sim.Port(), "--sync", "net", "--json"});
    ASSERT_EQ(json.status, ExitOk) << json.err.toStdString();
    // Unlike the text, the JSON array holds just the conditions that are present, in the order of
    // their numbers.
    EXPECT_EQ(Json(json).value("present").toArray(),
              QJsonArray({"1. Грешен Ключ", "3. Проблем при Отключване",
                          "9. Авария -  без профилактика"}));
}

TEST(Commands, MaintenanceShowsTheRowsOfTheModelsMaintenanceType) {
    // The three registers make one counter, highest byte first: 01 02 03 is 1 * 65536 + 2 * 256 +
    // 3 = 66051, the number expected below. Bytes taken in another order would give another
    // number.
    Simulator sim({"--register", "1D=01", "--register", "1E=02", "--register", "1F=03"});
    const ZrtRun text = Zrt({"maintenance", "--port", sim.Port(), "--sync", "net"});
    ASSERT_EQ(text.status, ExitOk) << text.err.toStdString();
    // The indent and the line end are part of the expected text, so a longer number such as 3600
    // does not pass for 360.
    EXPECT_TRUE(text.out.contains(
        QStringLiteral("  Време до напомняне за смяната на акумулатор /в дни/: 360\n")))
        << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("  Брой цикли опити - отключване: 66051\n")))
        << text.out.toStdString();
    // The text shows the month without a leading zero; the JSON below has the same date as
    // 2019-04-15.
    EXPECT_TRUE(text.out.contains(QStringLiteral("  Година-Месец-Дата на монтажa: 2019-4-15\n")))
        << text.out.toStdString();

    // A064-0110 has maintenance type 3, whose table leaves criterion 2 out.
    Simulator typeThree({"--model", "A064-0110"});
    const ZrtRun json = Zrt({"maintenance", "--port", typeThree.Port(), "--sync", "net", "--json"});
    ASSERT_EQ(json.status, ExitOk) << json.err.toStdString();
    const QJsonArray criteria = Json(json).value("criteria").toArray();
    ASSERT_EQ(criteria.size(), 10);
    EXPECT_EQ(criteria.at(0).toObject().value("value"), QJsonValue(360));
    EXPECT_TRUE(criteria.at(0).toObject().value("shown").toBool());
    // The JSON keeps all ten criteria and marks the one left out with "shown" false, so an index
    // stays the criterion number less one. The text output drops the row instead.
    EXPECT_FALSE(criteria.at(1).toObject().value("shown").toBool());
    EXPECT_EQ(Json(json).value("counters").toArray().at(10).toObject().value("value"),
              QJsonValue("2019-04-15"));
    const ZrtRun shown = Zrt({"maintenance", "--port", typeThree.Port(), "--sync", "net"});
    EXPECT_FALSE(shown.out.contains(QStringLiteral("профилактика на системата /в дни/")))
        << shown.out.toStdString();
}

TEST(Commands, UsersImportChecksEveryUserAndExportGivesThemBack) {
    QTemporaryDir folder;
    const QString list = folder.filePath("Users.lst");
    const QString csv = folder.filePath("in.csv");
    // The fields are row number, key number and name. The rows are out of key order and one name
    // has a comma, so both the sorting and the semicolon as the separator are put to the test.
    WriteAll(csv, QStringLiteral("1;12;Мария Иванова\n2;5;Иван Петров, склад\n").toUtf8());
    const ZrtRun imported = Zrt({"users", "import", csv, "--users", list});
    ASSERT_EQ(imported.status, ExitOk) << imported.err.toStdString();
    EXPECT_EQ(imported.out, QStringLiteral("Записани в %1: 2 потребители.\n").arg(list));

    // Saved sorted by key number, as the users window saves.
    const ZrtRun json = Zrt({"users", "export", "--users", list, "--json"});
    ASSERT_EQ(json.status, ExitOk) << json.err.toStdString();
    // Key 5 comes first although it was the second row of the import.
    EXPECT_EQ(Json(json).value("users").toArray(),
              QJsonArray({QJsonObject{{"key", 5}, {"name", "Иван Петров, склад"}},
                          QJsonObject{{"key", 12}, {"name", "Мария Иванова"}}}));
    const QString exported = folder.filePath("Users.csv");
    ASSERT_EQ(Zrt({"users", "export", exported, "--users", list}).status, ExitOk);
    // The export differs from the imported file in three ways: it is Windows-1251 and not UTF-8,
    // its lines end in CR LF, and the first column is numbered anew after sorting, so key 12 moves
    // from row 1 to row 2.
    EXPECT_EQ(ReadAll(exported),
              platform::EncodeWindows1251(
                  QStringLiteral("1;5;Иван Петров, склад\r\n2;12;Мария Иванова\r\n"))
                  .value());

    // These bytes are the reference for the rest of the test: the refused imports must leave them
    // in place, and the two JSON imports must produce them again.
    const QByteArray before = ReadAll(list);
    // Each file breaks one rule: key 5 given twice, key 0 below the range, key 6401 above it, a
    // name with a letter that Windows-1251 does not have, a key number in words, and no users at
    // all. `named` is a part of the message expected on standard error.
    const struct {
        const char* file;
        QByteArray content;
        const char* named;
    } refused[] = {
        {"twice.csv", "1;5;A\n2;7;B\n3;5;C\n", "Вече има Въведен Потребите с Ключ Номер:5"},
        {"range.csv", "1;0;A\n", "потребител 1 (A): Номерът на ключа трябва да е цяло число"},
        {"range.json", R"({"users":[{"keyNumber":6401,"name":"A"}]})", "от 1 до 6400"},
        {"greek.json", R"({"users":[{"keyNumber":3,"name":"Ωmega"}]})", "потребител 1 (Ωmega)"},
        {"text.csv", "1;пет;A\n", "не е цяло число"},
        {"empty.csv", "", "няма потребители"},
    };
    for (const auto& r : refused) {
        const QString path = folder.filePath(QString::fromLatin1(r.file));
        WriteAll(path, r.content);
        // The target is the list that already holds two users, so an import that saved before it
        // finished checking would show in the comparison after the loop.
        const ZrtRun run = Zrt({"users", "import", path, "--users", list});
        EXPECT_EQ(run.status, ExitFileError) << r.file;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(r.named))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("не е променен"))) << run.err.toStdString();
    }
    EXPECT_EQ(ReadAll(list), before);

    // No --json here: the call differs from the CSV export above in the file name alone.
    const QString back = folder.filePath("back.json");
    ASSERT_EQ(Zrt({"users", "export", back, "--users", list}).status, ExitOk);
    const QString copy = folder.filePath("copy.lst");
    ASSERT_EQ(Zrt({"users", "import", back, "--users", copy}).status, ExitOk);
    // Equal bytes after the round trip mean that the list file depends on its users and not on
    // where or when it was saved.
    EXPECT_EQ(ReadAll(copy), before);

    // A file exported when the field was still named "keyNumber" imports as it did.
    const QString older = folder.filePath("older.json");
    WriteAll(older, QStringLiteral(R"({"users":[{"keyNumber":5,"name":"Иван Петров, склад"},)"
                                   R"({"keyNumber":12,"name":"Мария Иванова"}]})")
                        .toUtf8());
    const QString fromOlder = folder.filePath("older.lst");
    ASSERT_EQ(Zrt({"users", "import", older, "--users", fromOlder}).status, ExitOk);
    EXPECT_EQ(ReadAll(fromOlder), before);
}

TEST(Commands, KeyListGivesEveryPositionWithStatusAndHolder) {
    QTemporaryDir folder;
    const QString list = folder.filePath("Users.lst");
    const QString csv = folder.filePath("users.csv");
    WriteAll(csv, QStringLiteral("1;2;Петров, Иван\n").toUtf8());
    ASSERT_EQ(Zrt({"users", "import", csv, "--users", list}).status, ExitOk);

    // The simulator holds three keys, with status bytes A0, 80 and C0 in key order. The listing
    // asks for a fourth, which must come back as type 00 and free and not end the list.
    Simulator sim({"--keys", "3", "--key-statuses", "A0,80,C0", "--key-type", "0A"});
    const ZrtRun text =
        Zrt({"keys", "--port", sim.Port(), "--sync", "net", "list", "--to", "4", "--users", list});
    ASSERT_EQ(text.status, ExitOk) << text.err.toStdString();
    // Commas separate the fields here, so a name with a comma is quoted. A key without a user
    // keeps its last comma and has an empty name.
    EXPECT_EQ(text.out, QStringLiteral("Ключ Ном.,Тип,Статус,Име\n1,0A,Активен,\n"
                                       "2,0A,Забранен,\"Петров, Иван\"\n"
                                       "3,0A,Забранен от вън,\n4,00,Свободен,\n"));

    const ZrtRun json = Zrt({"keys", "--port", sim.Port(), "--sync", "net", "list", "--from", "2",
                             "--to", "3", "--json", "--users", list});
    ASSERT_EQ(json.status, ExitOk) << json.err.toStdString();
    const std::vector<QJsonObject> keys = JsonLines(json);
    // Both ends of the range count: 2 to 3 is two keys. The ASSERT also guards the indexing below,
    // which is undefined on a shorter vector.
    ASSERT_EQ(keys.size(), 2u);
    // The whole object is compared, so a field added to the output fails here too. The type is
    // hexadecimal text, while the status byte is a plain number, 128.
    EXPECT_EQ(keys[0], (QJsonObject{{"key", 2},
                                    {"type", "0A"},
                                    {"status", "Забранен"},
                                    {"statusByte", 0x80},
                                    {"holder", "Петров, Иван"}}));
    EXPECT_EQ(keys[1].value("key").toInt(), 3);

    // By default the whole capacity of the model: 999 keys for A100-0100.
    const ZrtRun all = Zrt({"keys", "--port", sim.Port(), "--sync", "net", "list"});
    ASSERT_EQ(all.status, ExitOk) << all.err.toStdString();
    // One header line and 999 keys, although the simulator was given three: the model sets the
    // length of the list.
    EXPECT_EQ(all.out.count(u'\n'), 1 + 999);
}

TEST(Commands, AModelThatZrtIniDoesNotKnowIsSaidAsTheProgramSaysIt) {
    Simulator sim({"--model", "D999-0100"});
    const ZrtRun run = Zrt({"identify", "--port", sim.Port(), "--sync", "net"});
    // An unknown model is a notice on standard error, not a failure; a script that checks the
    // status goes on.
    ASSERT_EQ(run.status, ExitOk) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("zrt: Няма профил с настройки за система "
                                                  "D999-0100 или подобен на него!")))
        << run.err.toStdString();
    // One line end means the notice is given once and nothing else is written beside it.
    EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
}

} // namespace
} // namespace zrt::cli
