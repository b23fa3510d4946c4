// Every writer of a file a user keeps, on a full disk: the file may grow only to a few hundred
// bytes (RLIMIT_FSIZE with SIGXFSZ ignored, so a write past the limit fails with EFBIG as on a
// full disk, for root too). Afterwards the old file is byte for byte what it was, no temporary
// is left beside it, and the writer said why it failed: never success.
#include "ZrtRun.h"
#include "cli/ExitStatus.h"
#include "cli/TraceFile.h"
#include "dialogs/core/ScriptedDialogs.h"
#include "events/core/EventLogFile.h"
#include "keycopy/KeyCopyError.h"
#include "keycopy/KeyFile.h"
#include "keys/core/UsersFileIo.h"
#include "link/core/CommHistory.h"
#include "link/ui/HistoryWindow.h"
#include "platform/CheckedWrite.h"
#include "platform/CodePage.h"
#include "platform/LastPort.h"
#include "platform/RememberedText.h"
#include "settings/ApplicationSettings.h"
#include "settings/ModelsDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zrt {
namespace {

using dialogs::ScopedDialogs;
using dialogs::ScriptedDialogs;

// Small enough for every new file below, large enough for a lock file.
constexpr rlim_t FileSizeCap = 512;

// The system's own wording for EFBIG. Each report is searched for it, which tells a failure at the
// cap from a failure for some other reason.
const QString FileTooLarge = platform::SystemReasonText(EFBIG);

// In a child process that is about to write: files stop growing at the cap.
void CapFileSize() {
    // By default SIGXFSZ would kill the process at the cap, and the writer would never see an
    // error to report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered; the hard limit goes back as it was read. Both the limit and
    // the ignored signal survive an exec, so this works for a started program too.
    limit.rlim_cur = FileSizeCap;
    setrlimit(RLIMIT_FSIZE, &limit);
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // An EXPECT, because googletest's ASSERT macros cannot be used in a function that returns a
    // value. After a failure the caller gets an empty array.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed ASSERT leaves only this function, and the caller goes on. The trial loop catches
    // that by refusing an empty old file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// What a writer run in a capped child reported: nothing when it claimed success.
struct Outcome {
    bool claimedSuccess = false;
    QString report;
};

// A writer of the program's own libraries: returns its failure text, or nothing on success.
using Writer = std::function<std::optional<QString>()>;

// Forks so that the cap holds for the child alone and the test can go on writing files. The child
// works on a copy of the test's memory: what the writer changes in an object is lost with it, and
// only the exit code, the pipe and the files on disk come back.
Outcome RunCapped(const Writer& write) {
    int channel[2];
    EXPECT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    if (child == 0) {
        ::close(channel[0]);
        CapFileSize();
        const std::optional<QString> failure = write();
        const QByteArray text = failure.value_or(QString()).toUtf8();
        // A pipe is not a file: the cap does not stop the report.
        [[maybe_unused]] const ssize_t sent = ::write(channel[1], text.constData(), text.size());
        // _exit runs no destructors and no exit handlers. A normal return would carry on with the
        // test in the child and remove the temporary folder that the parent still needs.
        _exit(failure ? 1 : 0);
    }
    ::close(channel[1]);
    QByteArray text;
    char buffer[4096];
    // The read returns 0 once the child has ended, which works only because the parent has closed
    // its own writing end above.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, got);
    ::close(channel[0]);
    int status = 0;
    // The wait comes after the pipe is drained. The other way round, a child blocked on a full
    // pipe would never exit.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "the writer died: " << status;
    // A child killed by a signal counts as no success here, but the EXPECT above has failed the
    // test by then.
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, QString::fromUtf8(text)};
}

// zrt as a script runs it, under the cap.
Outcome RunCappedZrt(QStringList arguments, const QString& settingsFile) {
    // The two options go in right after the first word: "users import x" becomes "users --data-dir
    // ... --settings ... import x".
    arguments = arguments.mid(0, 1) +
                QStringList{QStringLiteral("--data-dir"), cli::TestDataFolder(),
                            QStringLiteral("--settings"), settingsFile} +
                arguments.mid(1);
    QProcess process;
    // The modifier runs in the child between fork and exec, so the test's own process stays
    // without a cap.
    process.setChildProcessModifier(CapFileSize);
    process.start(cli::ZrtExecutable(), arguments);
    EXPECT_TRUE(process.waitForFinished(60'000));
    // A crash becomes -1, so it cannot be mistaken for an exit code of the program.
    const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    EXPECT_EQ(status, cli::ExitFileError) << arguments.join(u' ').toStdString();
    return {status == cli::ExitOk, QString::fromUtf8(process.readAllStandardError())};
}

// Turns the recorded messages into a Writer's result. A writer that showed no message at all
// counts as claiming success, so a silent failure fails the trial.
std::optional<QString> Problems(const ScriptedDialogs& dialogs) {
    const QStringList texts = dialogs.texts() + dialogs.plainMessages;
    return texts.isEmpty() ? std::nullopt : std::optional<QString>(texts.join(u'\n'));
}

// The names alone have at least 12 characters each, 720 for the 60 users, so a file made from
// these rows cannot fit into 512 bytes.
keys::UserRows ManyUsers() {
    keys::UserRows users;
    for (int key = 1; key <= 60; ++key)
        users.push_back({QString::number(key), QStringLiteral("Потребител %1").arg(key)});
    return users;
}

// A profiles file as ZRT_ZEVE saves it, with a few profiles of the technician's.
void SaveProfiles(const QString& path, const settings::ModelsDatabase& database) {
    // Takes up the messages that loading and saving may bring, so that no real dialog opens.
    ScriptedDialogs quiet;
    ScopedDialogs installed(quiet);
    settings::TApplicationSettings settings(path, database);
    settings.LoadSettings();
    for (const char* name : {"Склад", "Офис", "Вход север"}) {
        auto profile = std::make_unique<settings::TProfiles>();
        profile->ProfileName = QString::fromUtf8(name);
        settings.AddProfile(std::move(profile));
    }
    ASSERT_TRUE(settings.SaveSettings());
}

struct Case {
    const char* writer;
    QString file;                  // the file the user keeps
    // Left null where the file already exists, as for the profiles file, which SaveProfiles writes
    // before the trials.
    std::function<void()> prepare; // its old content, when the case makes its own
    std::function<Outcome()> write;
};

TEST(FullDisk, NoWriterEmptiesTheOldFileOrPassesForSuccess) {
    QTemporaryDir folder;
    const auto in = [&](const char* name) { return folder.filePath(QString::fromUtf8(name)); };
    const QString shippedModels =
        QDir(QStringLiteral(ZRT_SHIPPED_DATA_DIR)).filePath(QStringLiteral("ZRT.ini"));
    settings::ModelsDatabase database;
    {
        ScriptedDialogs quiet;
        ScopedDialogs installed(quiet);
        ASSERT_TRUE(database.ReadSettingsFromIniFile(shippedModels));
    }
    const QString profiles = in("config/settings.ini");
    SaveProfiles(profiles, database);
    // Four lines of 27 bytes make 108, well below the cap. The old file is small and the new one
    // large, so a writer that starts over in place would leave visible damage.
    const QByteArray oldLines = QByteArray("an older copy of the file\r\n").repeated(4);
    const auto oldContent = [&](const QString& path) {
        // The path is captured by value because the returned function is called long after this
        // parameter is gone. The old lines belong to the test and outlive the cases, so a
        // reference is enough for them.
        return [&, path] { WriteAll(path, oldLines); };
    };
    // zrt starts once without the cap, so that its data folder is filled before the trials.
    ASSERT_EQ(cli::Zrt({QStringLiteral("ports")}).status, cli::ExitOk);
    cli::Simulator simulator;
    const QString csv = in("import.csv");
    {
        // Written by the test itself, without the cap; it is the input of the import trial and not
        // a file under trial.
        QByteArray lines;
        for (const keys::UserRow& user : ManyUsers())
            lines += QStringLiteral("0;%1;%2\n").arg(user.keyNumber, user.name).toUtf8();
        WriteAll(csv, lines);
    }
    link::CommHistory history;
    // Forty lines of at least 24 characters come to 960 or more, again above the cap.
    for (int line = 0; line < 40; ++line)
        history.Append(QStringLiteral("Receive       : T :A5A5%1").arg(line));
    link::TForm31 historyWindow(history);

    // The trials run in this order and share the folder, so moving one can take away a file that a
    // later one needs.
    const std::vector<Case> cases{
        {"settings and profiles (ZRT_ZEVE Запиши)", profiles, nullptr,
         [&] {
             return RunCapped([&]() -> std::optional<QString> {
                 ScriptedDialogs recorded;
                 ScopedDialogs installed(recorded);
                 settings::TApplicationSettings settings(profiles, database);
                 settings.LoadSettings();
                 auto added = std::make_unique<settings::TProfiles>();
                 added->ProfileName = QStringLiteral("Нов обект");
                 settings.AddProfile(std::move(added));
                 // Drops what loading had to say, so that the report holds only the messages of
                 // the save.
                 recorded.clear();
                 // The returned flag is not used: the trial is about what the user gets to see,
                 // and that comes through the dialogs.
                 settings.SaveSettings();
                 return Problems(recorded);
             });
         }},
        {"ZRT.ini (service menu Запис)", in("models/ZRT.ini"),
         [&] { WriteAll(in("models/ZRT.ini"), ReadAll(shippedModels)); },
         [&] {
             return RunCapped([&]() -> std::optional<QString> {
                 ScriptedDialogs recorded;
                 ScopedDialogs installed(recorded);
                 // The old file is a copy of the shipped one that the database was read from, so
                 // here the old content is realistic and not filler.
                 database.WriteSettingsToIniFile(in("models/ZRT.ini"));
                 return Problems(recorded);
             });
         }},
        {"Users.lst (users window Запиши)", in("Users.lst"), oldContent(in("Users.lst")),
         [&] {
             // SaveUsersLst already returns its failure text or nothing, just as a Writer does,
             // and needs no conversion.
             return RunCapped([&] { return keys::SaveUsersLst(in("Users.lst"), ManyUsers()); });
         }},
        {"Users.csv (users window Експорт)", in("Users.csv"), oldContent(in("Users.csv")),
         [&] {
             return RunCapped([&] { return keys::ExportUsersCsv(in("Users.csv"), ManyUsers()); });
         }},
        {"Log.csv (event memory Запис на Памет)", in("Log.csv"), oldContent(in("Log.csv")),
         [&] {
             return RunCapped([&]() -> std::optional<QString> {
                 // The time column alone has 19 characters, which is 570 for the 30 rows, so the
                 // log passes the cap whatever the separators are.
                 std::vector<events::EventRow> rows(30);
                 for (std::size_t row = 0; row < rows.size(); ++row)
                     rows[row] = {QString::number(row + 1),
                                  "01.01.2027 00:00:00",
                                  "Достъп",
                                  "Отключване с ключ",
                                  "12",
                                  "Мария Иванова"};
                 QString error;
                 return events::SaveEventLog(in("Log.csv"), rows, &error) ? std::nullopt
                                                                          : std::optional(error);
             });
         }},
        {"key file (keycopy Запис във Файл)", in("keys.zrt"), oldContent(in("keys.zrt")),
         [&] {
             return RunCapped([&]() -> std::optional<QString> {
                 keycopy::MemoryBuffer buffer;
                 for (int position = 1; position <= 30; ++position)
                     buffer.at(position).status = 0xA0;
                 // This writer reports by exception. It has to be caught here, since one that left
                 // the function would end the child without a report.
                 try {
                     keycopy::SaveKeyFile(in("keys.zrt"), buffer);
                 } catch (const keycopy::KeyCopyError& error) {
                     return error.text();
                 }
                 return std::nullopt;
             });
         }},
        {"communication history (Запази)", in("History.txt"), oldContent(in("History.txt")),
         [&] {
             return RunCapped([&]() -> std::optional<QString> {
                 QString error;
                 // The window was built by the test before the fork; the child saves from its copy
                 // of it.
                 return historyWindow.SaveTo(in("History.txt"), &error) ? std::nullopt
                                                                        : std::optional(error);
             });
         }},
        {"remembered port, in the profiles file (keycopy --settings)", profiles, nullptr,
         [&] {
             return RunCapped([&]() -> std::optional<QString> {
                 QString error;
                 // The port's name is far below 512 bytes by itself. The cap is reached because
                 // the profiles kept in the same file have to be written along with it.
                 return platform::LastPort(profiles).Remember(QStringLiteral("/dev/ttyUSB0"),
                                                              &error)
                            ? std::nullopt
                            : std::optional(error);
             });
         }},
        {"remembered archive", in("archive.ini"),
         [&] {
             QString error;
             // 400 letters and the prefix make 407 characters, still under the cap; the trial's
             // 607 are over it with the value alone.
             ASSERT_TRUE(platform::RememberedText(in("archive.ini"), "Archive", "Url")
                             .Remember(QStringLiteral("sqlite:") + QString(400, u'a'), &error))
                 << error.toStdString();
         },
         [&] {
             return RunCapped([&]() -> std::optional<QString> {
                 QString error;
                 return platform::RememberedText(in("archive.ini"), "Archive", "Url")
                                .Remember(QStringLiteral("sqlite:") + QString(600, u'b'), &error)
                            ? std::nullopt
                            : std::optional(error);
             });
         }},
        {"zrt users import", in("zrt/Users.lst"), oldContent(in("zrt/Users.lst")),
         [&] {
             return RunCappedZrt({"users", "import", csv, "--users", in("zrt/Users.lst")},
                                 profiles);
         }},
        {"zrt users export (CSV)", in("zrt/Users.csv"),
         [&] {
             WriteAll(in("zrt/Users.csv"), oldLines);
             // SaveUsersLst returns a text only on failure, so false means that the list was
             // written. The JSON trial below reads the same full.lst and depends on this one
             // having run first.
             ASSERT_FALSE(keys::SaveUsersLst(in("zrt/full.lst"), ManyUsers()));
         },
         [&] {
             return RunCappedZrt(
                 {"users", "export", in("zrt/Users.csv"), "--users", in("zrt/full.lst")}, profiles);
         }},
        {"zrt users export (JSON)", in("zrt/users.json"), oldContent(in("zrt/users.json")),
         [&] {
             return RunCappedZrt(
                 {"users", "export", in("zrt/users.json"), "--users", in("zrt/full.lst")},
                 profiles);
         }},
        {"zrt config backup over a backup", in("zrt/backup.json"),
         [&] {
             // The first backup is made without the cap and must succeed. The trial then asks for
             // the same backup again over that file.
             ASSERT_EQ(
                 cli::Zrt({"config", "--port", simulator.Port(), "backup", in("zrt/backup.json")})
                     .status,
                 cli::ExitOk);
         },
         [&] {
             return RunCappedZrt(
                 {"config", "--port", simulator.Port(), "backup", in("zrt/backup.json")}, profiles);
         }},
    };

    for (const Case& trial : cases) {
        // Adds the writer's name to each failure message from here to the end of the round.
        SCOPED_TRACE(trial.writer);
        if (trial.prepare)
            trial.prepare();
        const QByteArray before = ReadAll(trial.file);
        // An empty old file could not show that a writer had emptied it. This also stops the test
        // when the preparation went wrong.
        ASSERT_FALSE(before.isEmpty());
        // Hidden files are listed too, so a temporary or lock file with a leading dot is noticed
        // when it stays behind.
        const QStringList beside =
            QDir(QFileInfo(trial.file).absolutePath()).entryList(QDir::Files | QDir::Hidden);

        const Outcome outcome = trial.write();

        EXPECT_FALSE(outcome.claimedSuccess);
        // It is not enough that the writer failed: its message must give the system's reason.
        EXPECT_TRUE(outcome.report.contains(FileTooLarge)) << outcome.report.toStdString();
        const QByteArray after = ReadAll(trial.file);
        // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not the whole
        // content of both files.
        EXPECT_TRUE(after == before)
            << "the old file of " << before.size() << " bytes holds " << after.size() << " now";
        EXPECT_EQ(QDir(QFileInfo(trial.file).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                  beside);
    }
}

// The trace is written as the run goes, so that a killed run leaves its lines: on a full disk it
// keeps its whole lines, and the run says that the trace stops there.
TEST(FullDisk, TheTraceKeepsWholeLinesAndSaysWhereItStops) {
    QTemporaryDir folder;
    const QString trace = folder.filePath("trace.txt");
    cli::Simulator simulator;
    QProcess process;
    // The cap holds for every file of this run, the trace among them.
    process.setChildProcessModifier(CapFileSize);
    process.start(cli::ZrtExecutable(),
                  {"maintenance", "--data-dir", cli::TestDataFolder(), "--settings",
                   folder.filePath("settings.ini"), "--port", simulator.Port(), "--trace", trace});
    ASSERT_TRUE(process.waitForFinished(60'000));
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(errors.contains(QStringLiteral("файлът за --trace ") + trace))
        << errors.toStdString();
    // The reason must appear exactly once, so the run may not repeat it for each further line that
    // it cannot write.
    EXPECT_EQ(errors.count(FileTooLarge), 1) << errors.toStdString();
    const QByteArray lines = ReadAll(trace);
    EXPECT_GT(lines.size(), 0);
    EXPECT_LE(lines.size(), qsizetype(FileSizeCap));
    // Together with the size limits this shows that the trace ends at a line's end somewhere below
    // 512 bytes, and not in the middle of the line that no longer fitted.
    EXPECT_TRUE(lines.endsWith('\n'));
}

} // namespace
} // namespace zrt
