// Runs a window's chain headless on a session and tells how it ended: the chain's last step
// (`done`), a failed exchange (the link's error step), a problem message of the chain, or a
// quiet line. A read that failed on the line is asked again, as a person presses "Прочети" again.
#pragma once

#include <QString>
#include <functional>

namespace zrt::cli {

class ControllerSession;

class ChainRunner {
public:
    explicit ChainRunner(ControllerSession& session);

    // Starts the chain and waits for its end; true when `done` holds. A write waits with
    // `interruptible` false, so that it runs to its end.
    bool Run(const std::function<void()>& start, const std::function<bool()>& done,
             bool interruptible = true);
    // Run() for a read, run again after a failed exchange (three times in all).
    bool Read(const std::function<void()>& start, const std::function<bool()>& done);
    // Why the chains run since this object was made did not end: the chain's last problem
    // message, the interruption, or the last failed check of an exchange.
    QString Problem() const;
    // Why the link gave up on a command: the connection lost, a reply that never came, or one
    // that came garbled, with the last failed check of an exchange.
    QString ExchangeProblem() const;

private:
    ControllerSession& session_;
    int problemsBefore_;
};

// The failed check of the last exchange in a user's words, " (…)", or empty: the history keeps
// its own form of it ("ErrorNumber: 1:0F"), which tells nothing to whoever reads the message.
QString ExchangeCheckDetail(const ControllerSession& session);

} // namespace zrt::cli
