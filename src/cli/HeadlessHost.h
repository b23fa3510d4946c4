// The link's host when no main window exists: keeps the LinkEstablished flag and counts the
// failed exchanges (the link's error step closes the wait dialog after each), which is how a
// headless caller learns that a chain stopped.
#pragma once

#include "LinkHost.h"

namespace zrt::cli {

class HeadlessHost final : public link::LinkHost {
public:
    bool LinkEstablished() const override { return established_; }
    void SetLinkEstablished(bool established) override { established_ = established; }
    void ShowLinkState(link::LinkState) override {}
    void ClearIdentificationPanels() override {}
    void EnableIdentificationTimer() override {}
    void DisableIdentificationTimer() override {}
    void RunIdentificationStep() override {}
    void EnableConnectButton() override {}
    void PingAnswered() override {}
    void DisablePingNoticeTimer() override {}
    void CloseWaitDialog() override { ++failures_; }
    void SyncIndexDetected(int) override {}
    void ConnectionClosed(const QString& lostReason) override {
        closed_ = true;
        lostReason_ = lostReason;
    }

    int Failures() const { return failures_; }
    bool Closed() const { return closed_; }
    const QString& LostReason() const { return lostReason_; }

private:
    bool established_ = false;
    int failures_ = 0;
    bool closed_ = false;
    QString lostReason_;
};

} // namespace zrt::cli
