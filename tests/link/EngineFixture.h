// Shared pieces of the engine tests: a main window stand-in that records what the link asked of
// it, waiting while the main thread serves the hand-offs, and history lines with their time
// stamps taken out.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <thread>

#include "CommHistory.h"
#include "CommLink.h"
#include "LinkHost.h"

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}

namespace zrt::link::test {

class RecordingHost : public LinkHost {
public:
    bool LinkEstablished() const override { return established; }
    void SetLinkEstablished(bool value) override { established = value; }
    void ShowLinkState(LinkState state) override { shownStates.push_back(state); }
    void ClearIdentificationPanels() override { ++panelsCleared; }
    void EnableIdentificationTimer() override { identificationTimer = true; }
    void DisableIdentificationTimer() override { identificationTimer = false; }
    void RunIdentificationStep() override {
        ++identificationSteps;
        if (identificationStep) {
            identificationStep();
        }
    }
    void EnableConnectButton() override { ++connectButtonEnabled; }
    void PingAnswered() override { ++goodPings; }
    void DisablePingNoticeTimer() override { ++pingNoticeDisabled; }
    void CloseWaitDialog() override { ++waitDialogClosed; }
    void SyncIndexDetected(int syncIndex) override { detected.push_back(syncIndex); }
    void ConnectionClosed(const QString& reason) override {
        ++closed;
        lostReason = reason;
    }

    bool established = false;
    bool identificationTimer = false;
    std::vector<LinkState> shownStates;
    std::vector<int> detected;
    int panelsCleared = 0;
    int identificationSteps = 0;
    int connectButtonEnabled = 0;
    int goodPings = 0;
    int pingNoticeDisabled = 0;
    int waitDialogClosed = 0;
    int closed = 0;
    QString lostReason;
    std::function<void()> identificationStep;
};

// Serves the main thread's events until the condition holds or the time is up.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > limit.count()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Serves the main thread's events for a while.
inline void ServeFor(std::chrono::milliseconds time) {
    WaitUntil([] { return false; }, time);
}

// A history line with its date and time replaced by "T", so that tests compare the rest.
inline QString WithoutStamp(const QString& line) {
    const qsizetype tagEnd = line.indexOf(QStringLiteral(": "));
    if (tagEnd < 0) {
        return line;
    }
    const qsizetype stampEnd = line.indexOf(QStringLiteral(" :"), tagEnd + 2);
    if (stampEnd < 0 || stampEnd - (tagEnd + 2) < 8) {
        return line;
    }
    return line.left(tagEnd + 2) + u'T' + line.mid(stampEnd);
}

inline QStringList Shapes(const CommHistory& history, int from = 0) {
    QStringList shapes;
    for (int index = from; index < history.Count(); ++index) {
        shapes << WithoutStamp(history.Line(index));
    }
    return shapes;
}

} // namespace zrt::link::test
