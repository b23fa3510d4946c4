// The controller's problems and reminders: twelve conditions in a 16-bit word that command 22
// returns (data byte 0 high). Condition n (1 to 12) is bit n − 1; bits 12 to 15 carry none. The
// decoder row sets the conditions from the reply; the completion action ends the read.
#pragma once

#include "config/core/CurrentSettingsStatus.h"
#include "config/core/WindowChain.h"

#include <bitset>
#include <cstdint>

namespace zrt::config {

inline constexpr int ProblemCount = 12;
using ProblemBits = std::bitset<ProblemCount>;

// The conditions a problem word raises.
ProblemBits ProblemsOfWord(std::uint16_t word);

class ProblemsChain final : public WindowChain {
    Q_OBJECT
public:
    // Registers the decoder row of 22.
    ProblemsChain(link::CommLink& link, LinkGuard linkEstablished, QObject* parent = nullptr);

    // Condition n, counted from 1 as the window numbers them.
    bool Condition(int n) const { return problems_.test(static_cast<std::size_t>(n - 1)); }
    const ProblemBits& Problems() const { return problems_; }
    CurrentSettingsStatus Status() const { return status_; }

    // Clears the conditions and, with a connection, sends 22 under the wait dialog.
    void Read();

signals:
    void ProblemsChanged();
    void StatusChanged(zrt::config::CurrentSettingsStatus status);

private:
    void SetProblems(const ProblemBits& problems);
    void SetStatus(CurrentSettingsStatus status);
    void ReadAction1(const std::string& replyHex);

    ProblemBits problems_;
    CurrentSettingsStatus status_ = CurrentSettingsStatus::NotRead;
};

} // namespace zrt::config
