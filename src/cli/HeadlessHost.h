// The link's host when no main window exists: keeps the LinkEstablished flag and counts the
// failed exchanges (the link's error step closes the wait dialog after each), which is how a
// headless caller learns that a chain stopped, and the pings answered and not answered.
#pragma once

#include "LinkHost.h"

#include <chrono>

namespace zrt::cli {

class HeadlessHost final : public link::LinkHost {
public:
    bool LinkEstablished() const override { return established_; }
    void SetLinkEstablished(bool established) override { established_ = established; }
    void ShowLinkState(link::LinkState state) override {
        if (state == link::LinkState::NotAnswering)
            ++pingsNotAnswered_;
    }
    void ClearIdentificationPanels() override {}
    void EnableIdentificationTimer() override {}
    void DisableIdentificationTimer() override {}
    // The connected hand-off runs it: the thread is past its start.
    void RunIdentificationStep() override { connected_ = true; }
    void EnableConnectButton() override {}
    void PingAnswered() override {
        ++pingsAnswered_;
        lastPingAnswer_ = std::chrono::steady_clock::now();
    }
    void DisablePingNoticeTimer() override {}
    void CloseWaitDialog() override { ++failures_; }
    void SyncIndexDetected(int) override {}
    void ConnectionClosed(const QString& lostReason) override {
        closed_ = true;
        lostReason_ = lostReason;
    }

    int Failures() const { return failures_; }
    bool Connected() const { return connected_; }
    int PingsAnswered() const { return pingsAnswered_; }
    std::chrono::steady_clock::time_point LastPingAnswer() const { return lastPingAnswer_; }
    int PingsNotAnswered() const { return pingsNotAnswered_; }
    bool Closed() const { return closed_; }
    const QString& LostReason() const { return lostReason_; }

private:
    bool established_ = false;
    int failures_ = 0;
    bool connected_ = false;
    int pingsAnswered_ = 0;
    std::chrono::steady_clock::time_point lastPingAnswer_;
    int pingsNotAnswered_ = 0;
    bool closed_ = false;
    QString lostReason_;
};

} // namespace zrt::cli
