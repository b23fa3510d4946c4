// zrt report against zrt-sim set to a controller that needs a visit: a battery changed long ago,
// maintenance due soon, a counter near its stop, problems raised and a clock behind. The
// findings, the JSON, the PDF read back with pdftotext, and a run cut by a fault.
#include "ZrtRun.h"
#include "cli/ExitStatus.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zrt::cli {
namespace {

// Runs the zrt program as a separate process against a simulator and judges it by exit status,
// output streams and the PDF it leaves. NeedyController() builds the simulator's arguments, with
// Register() and DateRegisters() writing the register values, so that each test meets the same
// known faults. The tests then read the JSON through FindingOf(), the PDF through the poppler
// tools, or the old file after a failed write. Dates are set relative to the current day because
// the program under test uses the real clock.
QString Register(int reg, int value) {
    // Gives two upper-case hex digits on each side, so Register(0x1F, 0x67) is "1F=67". Width 2 is
    // only a minimum: a value above 255 would come out longer, so callers split larger numbers
    // into bytes.
    return QStringLiteral("%1=%2")
        .arg(reg, 2, 16, QLatin1Char('0'))
        .arg(value, 2, 16, QLatin1Char('0'))
        .toUpper();
}

// The date registers of `date` from `first` on: year minus 2000, month, day.
QStringList DateRegisters(int first, const QDate& date) {
    // The year must be 2000 or later to fit; 2025 is stored as 25, which is 19 in hex. A date
    // takes three registers in a row, so the battery date at 3A ends just before the maintenance
    // date at 3D.
    return {"--register", Register(first, date.year() - 2000),
            "--register", Register(first + 1, date.month()),
            "--register", Register(first + 2, date.day())};
}

QStringList NeedyController() {
    const QDate today = QDate::currentDate();
    // The intervals are in steps of 15 days: 18 hex is 24, giving 360 days, and 0C is 12, giving
    // 180. The cycle counter is three bytes, highest first: 00 12 67 is 4711. The reminder at 6400
    // lies above the stop at 5120, so the counter is reported for being at 92 % of its stop and
    // not for passing its reminder.
    QStringList arguments{"--problems", "0005", "--clock-offset", "-192", "--keys", "45",
                          "--events", "40",
                          // battery reminder after 360 days, maintenance after 180 days
                          "--register", Register(0x10, 0x18), "--register", Register(0x11, 0x0C),
                          // remind at 25 x 256 cycles, stop at 20 x 256
                          "--register", Register(0x13, 0), "--register", Register(0x14, 0x19),
                          "--register", Register(0x15, 0), "--register", Register(0x16, 0x14),
                          // 4711 unlocking cycles
                          "--register", Register(0x1D, 0), "--register", Register(0x1E, 0x12),
                          "--register", Register(0x1F, 0x67)};
    // 480 days ago with a 360 day interval is 120 days overdue; 166 days ago with 180 leaves 14
    // days. The reasons expected below depend on these numbers.
    arguments << DateRegisters(0x3A, today.addDays(-480))
              << DateRegisters(0x3D, today.addDays(-166));
    return arguments;
}

// nth counts from 0 among the findings of that topic. When there is no such finding the result is
// an empty object, whose fields read as empty text and fail the caller's comparison.
QJsonObject FindingOf(const QJsonObject& report, const QString& topic, int nth = 0) {
    for (const QJsonValue& value : report.value("findings").toArray()) {
        const QJsonObject finding = value.toObject();
        // The topic test must stay first: nth is lowered only when it matches, so findings of
        // other topics are not counted.
        if (finding.value("topic").toString() == topic && nth-- == 0)
            return finding;
    }
    return {};
}

TEST(ReportCommand, FindingsOfANeedyControllerWithTheirStates) {
    Simulator sim(NeedyController());
    const ZrtRun run = Zrt({"report", "--port", sim.Port(), "--site", "Северен вход",
                            "--technician", "Иван Петров", "--json"});
    // Findings do not change the exit status: a controller with problems that was read completely
    // still ends with ExitOk.
    ASSERT_EQ(run.status, ExitOk) << run.err.toStdString();
    const QJsonObject report = Json(run);
    EXPECT_EQ(report.value("site").toString(), QStringLiteral("Северен вход"));
    EXPECT_EQ(report.value("technician").toString(), QStringLiteral("Иван Петров"));
    // The local time must carry its numeric offset from UTC; a time without one, or ending in Z,
    // does not match.
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$")
                    .match(report.value("time").toString())
                    .hasMatch())
        << report.value("time").toString().toStdString();
    // The report's state is that of its worst finding.
    EXPECT_EQ(report.value("state").toString(), QStringLiteral("problem"));
    EXPECT_TRUE(report.value("notRead").toArray().isEmpty());
    EXPECT_TRUE(report.value("done").toArray().isEmpty());

    const struct {
        const char* topic;
        const char* state;
        // A regular expression. The battery and maintenance patterns are not tied to the start,
        // because the date there changes with the day of the run. The clock pattern accepts 11 to
        // 13 seconds, as a second may pass between the two clocks being read.
        const char* reason;
    } expected[] = {
        {"problems", "problem", "^Вдигнати проблеми \\(2\\): Грешен Ключ; Проблем при Отключване$"},
        {"battery", "overdue", "напомняне след 360 дни: просрочено с 120 дни$"},
        {"maintenance", "soon", "напомняне след 180 дни: дължимо след 14 дни$"},
        {"cycles", "soon",
         "^Брояч на циклите при отключване: 92 % от границата за спиране "
         "\\(4711 от 5120\\)$"},
        {"clock", "problem", "^Часовник: изостава с 3 мин\\. 1[1-3] сек\\. спрямо компютъра$"},
        {"keys", "ok", "^Ключове: 45 записани \\(45 активни\\), свободни 954 от 999$"},
        {"events", "ok", "^Събития в паметта: 40$"},
    };
    for (const auto& e : expected) {
        const QJsonObject finding = FindingOf(report, QString::fromUtf8(e.topic));
        EXPECT_EQ(finding.value("state").toString(), QString::fromUtf8(e.state)) << e.topic;
        const QString reason = finding.value("reason").toString();
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(e.reason)).match(reason).hasMatch())
            << e.topic << ": " << reason.toStdString();
    }
    EXPECT_EQ(report.value("keys").toObject().value("free").toInt(), 954);
    // The simulator holds 40 events, but without --events the report reads only 20; the finding
    // above still gives the full 40.
    EXPECT_EQ(report.value("events").toObject().value("read").toInt(), 20);
    EXPECT_FALSE(report.value("functionsOn").toArray().isEmpty());
}

TEST(ReportCommand, ThePdfSaysTheVisitInSearchableBulgarian) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Only pdftotext is looked for; pdfinfo, used at the end, comes in the same package.
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: scripts/bootstrap.sh";
    Simulator sim(NeedyController());
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("посещение.pdf"));
    const ZrtRun run = Zrt({"report", "--port", sim.Port(), "--site", "Северен вход",
                            "--technician", "Иван Петров", "--events", "5", "--pdf", pdf, "--notes",
                            "Сменена батерия на четеца."});
    ASSERT_EQ(run.status, ExitOk) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("просрочено: Акумулатор")))
        << run.out.toStdString();

    QProcess text;
    text.start(pdftotext, {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    // Line breaks and runs of spaces become single spaces, so a phrase wrapped in the PDF's layout
    // is still found.
    const QString page = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    for (const char* expected :
         {"Отчет за посещението", "Иван Петров", "Северен вход", "A100", "2007-03-28",
          "Констатации", "просрочено", "Грешен Ключ", "Настройки", "Бутон Отключване",
          "Включени функции", "Извършено при посещението", "Нищо не е записвано в контролера.",
          "Последни събития", "Бележки", "Сменена батерия на четеца.", "Техник:", "Клиент:"}) {
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
    }
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(20000));
    EXPECT_TRUE(info.readAllStandardOutput().contains("(A4)"));
}

TEST(ReportCommand, OnAFullDiskTheOldReportStaysWhole) {
    Simulator sim(NeedyController());
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // These few bytes are well under the size limit, so they can be lost only if the program opens
    // or replaces the old file before the new one is complete.
    old.write("the report of the last visit");
    old.close();
    // Files may grow to 2 KiB: the new report does not fit; SIGXFSZ ignored, the write fails.
    QProcess zrt;
    // bash takes the first argument after the script as $0, here the zrt program, and the rest as
    // "$@". The limit and the ignored signal survive exec, and since zrt replaces the shell, the
    // exit code read below is its own.
    zrt.start(QStringLiteral("bash"),
              {QStringLiteral("-c"),
               QStringLiteral("ulimit -f 2; trap '' XFSZ; exec \"$0\" \"$@\""), ZrtExecutable(),
               QStringLiteral("report"), QStringLiteral("--data-dir"), TestDataFolder(),
               QStringLiteral("--settings"), folder.filePath("settings.ini"),
               QStringLiteral("--port"), sim.Port(), QStringLiteral("--pdf"), pdf});
    ASSERT_TRUE(zrt.waitForFinished(60000));
    EXPECT_EQ(zrt.exitCode(), ExitFileError);
    // The message must name the file that could not be written.
    EXPECT_TRUE(QString::fromUtf8(zrt.readAllStandardError()).contains(pdf));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the report of the last visit"));
}

TEST(ReportCommand, AFaultEndsTheRunWithWhatWasReadAndSaysWhatWasNot) {
    QStringList arguments = NeedyController();
    // Identification takes the first exchanges; the visit's first parts come next.
    arguments << "--fault"
              << "silence@8";
    Simulator sim(arguments);
    // The short timeout keeps the wait for the silent controller brief.
    const ZrtRun run = Zrt({"report", "--port", sim.Port(), "--json", "--timeout", "1"});
    EXPECT_EQ(run.status, ExitNoAnswer) << run.err.toStdString();
    // The JSON is complete and readable even though the run ended with an error status.
    const QJsonObject report = Json(run);
    const QJsonArray notRead = report.value("notRead").toArray();
    // Guards at(0) and last() below. The first entry is the part that met the silence and carries
    // the real cause.
    ASSERT_FALSE(notRead.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(notRead.at(0).toObject().value("reason").toString().startsWith(
        QStringLiteral("контролерът не отговори")))
        << run.out.toStdString();
    // The parts after the failed one are named as not reached.
    EXPECT_EQ(notRead.last().toObject().value("reason").toString(),
              QStringLiteral("прегледът спря преди тази част"));
    EXPECT_TRUE(FindingOf(report, "notRead")
                    .value("reason")
                    .toString()
                    .startsWith(QStringLiteral("Не се прочете: ")));
    // The warning goes to the error stream, so the JSON on standard output stays parseable.
    EXPECT_TRUE(run.err.contains(QStringLiteral("Прегледът не прочете всичко")));
}

} // namespace
} // namespace zrt::cli
