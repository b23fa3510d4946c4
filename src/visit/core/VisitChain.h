// The visit's read: a chain of the windows' own chains (clock, problems, maintenance, key count,
// event pointer, parameters, functions), one after another, each started when the one before has
// delivered. A part the model or profile does not have is not asked for. When an exchange fails
// (or the connection goes) the run ends there: what was read is kept, and every part still to
// come is named with the reason. It sends no command of its own; it stands on the chain base for
// its connection guard and its runs, and zrt runs it as the window does. It opens no wait dialog,
// whose time-out is shorter than a whole visit: the window shows which part is being read.
#pragma once

#include "config/core/WindowChain.h"
#include "visit/core/VisitReading.h"

#include <QTimer>
#include <functional>
#include <vector>

namespace zrt::visit {

// One part of the visit over the chain that reads it.
struct VisitStep {
    VisitPart part;
    // The model or profile has the part.
    std::function<bool()> offered;
    // Why the part may not be read now (empty: it may); may be unset.
    std::function<QString()> held;
    // Starts the part's chain; false when it sent nothing.
    std::function<bool()> start;
    // The part's chain has delivered.
    std::function<bool()> done;
    // Copies what the part read into the visit's record.
    std::function<void(VisitReading&)> take;
};

class VisitChain final : public config::WindowChain {
    Q_OBJECT
public:
    VisitChain(link::CommLink& link, config::LinkGuard linkEstablished,
               std::vector<VisitStep> steps, QObject* parent = nullptr);

    // Reads every part in `parts` (all when empty) into a copy of `base`, which keeps what it
    // holds of the other parts (and its start time, when it has one); false, after the
    // connection guard's message, without a connection.
    bool Start(const VisitReading& base, const std::vector<VisitPart>& parts = {});
    // Ends the run now, as a failed exchange does: the part being read and the ones after it
    // are not read, for `reason`. Nothing when no run is going.
    void Stop(const QString& reason);

    bool Finished() const { return finished_; }
    const VisitReading& Reading() const { return reading_; }
    // How many parts the run reads.
    int PartsInRun() const { return static_cast<int>(queue_.size()); }

signals:
    // A part has begun (its number from 0 of PartsInRun()).
    void PartStarted(zrt::visit::VisitPart part, int number);
    void Ended();

private:
    void StartNext();
    // `polled`: the timer's look, the only one that counts an idle link.
    void Watch(bool polled);
    void Finish();
    // Why the link let the part go: the connection closed, or the last failed check.
    QString ExchangeProblem();
    bool LinkBusy();

    std::vector<VisitStep> steps_;
    std::vector<const VisitStep*> queue_;
    std::size_t index_ = 0;
    VisitReading reading_;
    bool finished_ = true;
    int idlePolls_ = 0;
    // The part at index_ has been started in this run.
    bool partStarted_ = false;
    int runNumber_ = 0;
    QTimer watch_;
};

} // namespace zrt::visit
