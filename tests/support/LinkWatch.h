// Records what the link told through its signals, as it came, for tests and tools without a main
// window; its identification timer stands for the main window's Timer1 (started where the main
// window starts it, stopped by the close step).
#pragma once

#include "link/core/CommLink.h"

#include <QObject>
#include <chrono>
#include <functional>
#include <vector>

namespace zrt::link {

class LinkWatch : public QObject {
public:
    explicit LinkWatch(CommLink& link) {
        connect(&link, &CommLink::StateChanged, this,
                [this](LinkState state) { shownStates.push_back(state); });
        connect(&link, &CommLink::Connected, this, [this] {
            ++connected;
            if (onConnected)
                onConnected();
        });
        connect(&link, &CommLink::Identified, this, [this] { ++identified; });
        connect(&link, &CommLink::Lost, this, [this](bool identifyAgain) {
            ++lost;
            identificationTimer = identificationTimer || identifyAgain;
        });
        connect(&link, &CommLink::ExchangeFailed, this, [this](CommandFailure failure) {
            failures.push_back(failure);
            identificationTimer = true;
            if (onExchangeFailed)
                onExchangeFailed();
        });
        connect(&link, &CommLink::PingAnswered, this, [this] {
            ++goodPings;
            lastPingAnswer = std::chrono::steady_clock::now();
        });
        connect(&link, &CommLink::PingNotAnswered, this, [this] { ++pingsNotAnswered; });
        connect(&link, &CommLink::SyncIndexDetected, this,
                [this](int syncIndex) { detected.push_back(syncIndex); });
        connect(&link, &CommLink::Closed, this, [this](const QString& reason) {
            ++closed;
            lostReason = reason;
            identificationTimer = false;
        });
    }

    int FailedExchanges() const { return static_cast<int>(failures.size()); }

    std::vector<LinkState> shownStates;
    std::vector<int> detected;
    std::vector<CommandFailure> failures;
    int connected = 0;
    int identified = 0;
    int lost = 0;
    int goodPings = 0;
    int pingsNotAnswered = 0;
    int closed = 0;
    bool identificationTimer = false;
    std::chrono::steady_clock::time_point lastPingAnswer;
    // Why the line itself went away (an adapter pulled out); empty for a close that was asked.
    QString lostReason;

    // What the program does once the link is up (a test counts the controller as identified at
    // once), and when an exchange failed.
    std::function<void()> onConnected;
    std::function<void()> onExchangeFailed;
};

} // namespace zrt::link
