/*
 * Starts zrt as a separate process, waits for its end and hands back the exit status and both
 * output streams for the tests to check. Unless told otherwise, runs are pointed at one temporary
 * folder that the whole test program shares, so what one run saves there the next can read. Json
 * and JsonLines parse the captured output, and Simulator provides the port that a test passes on
 * with --port.
 */
#include "ZrtRun.h"

#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace zrt::cli {

namespace {

QTemporaryDir& Folder() {
    // Made at the first call and removed when the program ends.
    static QTemporaryDir folder;
    return folder;
}

} // namespace

QString TestDataFolder() {
    return Folder().filePath(QStringLiteral("data"));
}

QString ZrtExecutable() {
    return QStringLiteral(ZRT_EXECUTABLE);
}

ZrtRun Zrt(QStringList arguments, const QProcessEnvironment& environment) {
    // Right after the command, so that an option the test leaves without its value stays so.
    const bool asksForText = arguments.contains(QStringLiteral("--help")) ||
                             arguments.contains(QStringLiteral("--version")) ||
                             arguments.value(0) == QStringLiteral("help");
    // {config, --port, P} becomes {config, --data-dir, D, --settings, S, --port, P}. A test that
    // gives --data-dir itself gets neither option added.
    if (!asksForText && !arguments.isEmpty() && !arguments.contains(QStringLiteral("--data-dir")))
        arguments = arguments.mid(0, 1) +
                    QStringList{QStringLiteral("--data-dir"), TestDataFolder(),
                                QStringLiteral("--settings"),
                                Folder().filePath(QStringLiteral("settings.ini"))} +
                    arguments.mid(1);
    QProcess process;
    // The default argument is empty and leaves zrt with the environment of the test program.
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(ZrtExecutable(), arguments);
    EXPECT_TRUE(process.waitForFinished(120'000)) << arguments.join(u' ').toStdString();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QJsonObject Json(const ZrtRun& run) {
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

std::vector<QJsonObject> JsonLines(const ZrtRun& run) {
    std::vector<QJsonObject> objects;
    for (const QString& line : run.out.split(u'\n', Qt::SkipEmptyParts)) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        // A line that fails to parse still adds an empty object, so the count stays that of the
        // lines.
        objects.push_back(document.object());
    }
    return objects;
}

Simulator::Simulator(QStringList arguments)
    : process_((arguments << QStringLiteral("--no-pacing"), arguments)) {
    EXPECT_TRUE(process_.IsReady()) << process_.ErrorText().toStdString();
}

} // namespace zrt::cli
