#include "app/DocumentOpener.h"

#include <QElapsedTimer>
#include <QProcess>

namespace zrt::app {

namespace {

// xdg-open refuses within a moment; when it ends later, it ran a viewer that has closed.
constexpr qint64 RefusalWithinMs = 10000;

} // namespace

DocumentOpener::DocumentOpener(QObject* parent)
    : QObject(parent), program_(QStringLiteral("xdg-open")) {}

void DocumentOpener::Open(const QString& path) {
    auto* process = new QProcess(this);
    // The viewer does not write to our terminal, nor wait for our input.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->setStandardInputFile(QProcess::nullDevice());
    QElapsedTimer started;
    started.start();
    connect(process, &QProcess::errorOccurred, this,
            [this, process, path](QProcess::ProcessError error) {
                if (error != QProcess::FailedToStart)
                    return;
                emit NotOpened(path);
                process->deleteLater();
            });
    connect(process, &QProcess::finished, this,
            [this, process, path, started](int exitCode, QProcess::ExitStatus status) {
                if ((exitCode != 0 || status != QProcess::NormalExit) &&
                    started.elapsed() < RefusalWithinMs)
                    emit NotOpened(path);
                process->deleteLater();
            });
    process->start(program_, {path});
}

} // namespace zrt::app
