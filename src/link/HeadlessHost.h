// The link's host when no main window exists (the command-line tool, tests, benchmarks): it keeps
// the LinkEstablished flag and records what the link told it, as it came. A failed exchange
// closes the wait dialog (every chain ends there), so `waitDialogClosed` counts the failed
// exchanges, which is how a headless caller learns that a chain stopped.
#pragma once

#include "LinkHost.h"

#include <chrono>
#include <functional>
#include <vector>

namespace zrt::link {

class HeadlessHost final : public LinkHost {
public:
    bool LinkEstablished() const override { return established; }
    void SetLinkEstablished(bool value) override { established = value; }
    void ShowLinkState(LinkState state) override {
        shownStates.push_back(state);
        if (state == LinkState::NotAnswering)
            ++pingsNotAnswered;
    }
    void ClearIdentificationPanels() override { ++panelsCleared; }
    void EnableIdentificationTimer() override { identificationTimer = true; }
    void DisableIdentificationTimer() override { identificationTimer = false; }
    // The connected hand-off runs it: the communication thread is past its start.
    void RunIdentificationStep() override {
        ++identificationSteps;
        if (identificationStep)
            identificationStep();
    }
    void EnableConnectButton() override { ++connectButtonEnabled; }
    void PingAnswered() override {
        ++goodPings;
        lastPingAnswer = std::chrono::steady_clock::now();
    }
    void DisablePingNoticeTimer() override { ++pingNoticeDisabled; }
    void CloseWaitDialog() override {
        ++waitDialogClosed;
        if (failedExchange)
            failedExchange();
    }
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
    std::chrono::steady_clock::time_point lastPingAnswer;
    int pingsNotAnswered = 0;
    int pingNoticeDisabled = 0;
    int waitDialogClosed = 0;
    int closed = 0;
    // Why the line itself went away (an adapter pulled out); empty for a close that was asked.
    QString lostReason;

    // What the program does at the identification step (a test counts the controller as
    // identified at once), and when a failed exchange ends a chain (closes its wait dialog).
    std::function<void()> identificationStep;
    std::function<void()> failedExchange;
};

} // namespace zrt::link
