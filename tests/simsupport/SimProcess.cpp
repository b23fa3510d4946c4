/*
 * Starts the executable on a link path of its own and holds the constructor until the first output
 * line arrives, the process ends or the time runs out. Only the exact ready line counts as
 * success; otherwise the error text says what happened. Stop ends the process and is called again
 * by the destructor, which does no harm once it has finished.
 */
#include "SimProcess.h"

#include <QDeadlineTimer>
#include <csignal>

namespace zrt::testsim {

namespace {

constexpr int StopTimeoutMs = 10'000;

} // namespace

QString SimProcess::ExecutablePath() {
    return QStringLiteral(ZRT_SIM_EXECUTABLE);
}

SimProcess::SimProcess(const QStringList& arguments, const QString& errorFile) {
    linkPath_ = folder_.filePath("zrt-sim-tty");
    if (errorFile.isEmpty())
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    else
        process_.setStandardErrorFile(errorFile);
    process_.start(ExecutablePath(), QStringList{"--link", linkPath_} + arguments);
    if (!process_.waitForStarted()) {
        error_ = "zrt-sim did not start: " + process_.errorString();
        return;
    }
    const QDeadlineTimer deadline(ReadyTimeout);
    // Output can arrive in pieces, so the loop goes on until a whole line is there. The process
    // state is checked as well, so that an early exit is reported at once with its code.
    while (!process_.canReadLine()) {
        if (deadline.hasExpired() || process_.state() != QProcess::Running) {
            error_ = process_.state() == QProcess::Running
                         ? "zrt-sim printed no ready line in time"
                         : QString("zrt-sim exited with code %1").arg(process_.exitCode());
            return;
        }
        process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
    readyLine_ = QString::fromUtf8(process_.readLine()).trimmed();
    ready_ = readyLine_ == "zrt-sim: ready on " + linkPath_;
    if (!ready_)
        error_ = "unexpected first line from zrt-sim: " + readyLine_;
}

SimProcess::~SimProcess() {
    Stop();
}

int SimProcess::Stop() {
    // A process that has already ended gets no signal, and its own exit code is returned. One that
    // ignores SIGTERM for ten seconds is killed and reported as -1.
    if (process_.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
        if (!process_.waitForFinished(StopTimeoutMs)) {
            process_.kill();
            process_.waitForFinished(StopTimeoutMs);
            return -1;
        }
    }
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

} // namespace zrt::testsim
