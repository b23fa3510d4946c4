// Runs the real zrt-sim executable for a test: started with the given arguments and a link path
// of its own in a temporary folder, ready once it has printed its ready line, stopped by its
// process id (SIGTERM, then a wait) at the latest when the object goes away. Its standard error
// (the --log lines) goes to the test's standard error, or to a file for a caller that reads it.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>

namespace zrt::testsim {

inline constexpr std::chrono::milliseconds ReadyTimeout{10'000};

class SimProcess {
public:
    // With `errorFile` set, the simulator's standard error is written to that file instead.
    explicit SimProcess(const QStringList& arguments = {}, const QString& errorFile = {});
    ~SimProcess();

    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    bool IsReady() const { return ready_; }
    // Why the simulator is not ready: its exit, a time-out, or what it printed.
    const QString& ErrorText() const { return error_; }
    const QString& LinkPath() const { return linkPath_; }
    // The ready line as printed, without its line end.
    const QString& ReadyLine() const { return readyLine_; }
    qint64 ProcessId() const { return process_.processId(); }

    // Sends SIGTERM and waits; the exit code, or -1 when the simulator did not exit normally.
    int Stop();

    static QString ExecutablePath();

private:
    QTemporaryDir folder_;
    QString linkPath_;
    QProcess process_;
    bool ready_ = false;
    QString readyLine_;
    QString error_;
};

} // namespace zrt::testsim
