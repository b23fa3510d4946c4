#include "ZrtRun.h"

#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

namespace zrt::cli {

namespace {

QTemporaryDir& Folder() {
    static QTemporaryDir folder;
    return folder;
}

} // namespace

QString TestDataFolder() {
    return Folder().filePath(QStringLiteral("data"));
}

ZrtRun Zrt(QStringList arguments, const QProcessEnvironment& environment) {
    const bool asksForText = arguments.contains(QStringLiteral("--help")) ||
                             arguments.contains(QStringLiteral("--version"));
    if (!asksForText && !arguments.isEmpty() && !arguments.contains(QStringLiteral("--data-dir")))
        arguments << QStringLiteral("--data-dir") << TestDataFolder();
    if (!asksForText && !arguments.isEmpty() && !arguments.contains(QStringLiteral("--settings")))
        arguments << QStringLiteral("--settings")
                  << Folder().filePath(QStringLiteral("settings.ini"));
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZRT_EXECUTABLE), arguments);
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
        objects.push_back(document.object());
    }
    return objects;
}

Simulator::Simulator(QStringList arguments)
    : process_((arguments << QStringLiteral("--no-pacing"), arguments)) {
    EXPECT_TRUE(process_.IsReady()) << process_.ErrorText().toStdString();
}

} // namespace zrt::cli
