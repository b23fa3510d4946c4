#include "visit/core/VisitChain.h"

#include <algorithm>

namespace zrt::visit {

namespace {

// How often the running part is looked at, and how many looks in a row may find the link idle
// before the part counts as stopped: a chain places its next command inside the completion
// action of the last, so an idle link and an unfinished part mean that an exchange failed.
constexpr std::chrono::milliseconds WatchInterval{10};
constexpr int IdlePollsForStop = 5;

QString NotReachedReason() {
    return QStringLiteral("прегледът спря преди тази част");
}

} // namespace

VisitChain::VisitChain(link::CommLink& link, config::LinkGuard linkEstablished,
                       std::vector<VisitStep> steps, QObject* parent)
    : WindowChain(link, std::move(linkEstablished), parent), steps_(std::move(steps)) {
    watch_.setInterval(WatchInterval);
    connect(&watch_, &QTimer::timeout, this, [this] { Watch(true); });
    // A part's last reply is seen at once, once its completion action has run, so that the next
    // part follows without waiting for the timer.
    connect(&Link().History(), &link::CommHistory::Appended, this, [this] {
        if (!finished_)
            QTimer::singleShot(0, this, [this] { Watch(false); });
    });
}

bool VisitChain::Start(const VisitReading& base, const std::vector<VisitPart>& parts) {
    if (!LinkReady() || !BeginRun(RunKind::Read))
        return false;
    reading_ = base;
    if (reading_.started.isNull())
        reading_.started = QDateTime::currentDateTime();
    const auto inRun = [&parts](VisitPart part) {
        return parts.empty() || std::find(parts.begin(), parts.end(), part) != parts.end();
    };
    // A run of some parts reads them again: what an earlier run said of the others stays.
    std::erase_if(reading_.notRead, [&](const NotRead& missing) { return inRun(missing.part); });
    std::erase_if(reading_.notOffered, inRun);
    queue_.clear();
    for (const VisitStep& step : steps_) {
        if (!inRun(step.part))
            continue;
        if (step.offered && !step.offered())
            reading_.notOffered.push_back(step.part);
        else
            queue_.push_back(&step);
    }
    index_ = 0;
    finished_ = false;
    ++runNumber_;
    StartNext();
    return true;
}

void VisitChain::StartNext() {
    while (index_ < queue_.size()) {
        const VisitStep& step = *queue_[index_];
        emit PartStarted(step.part, static_cast<int>(index_));
        idlePolls_ = 0;
        const QString held = step.held ? step.held() : QString();
        if (!held.isEmpty()) {
            reading_.notRead.push_back({step.part, held});
            ++index_;
            continue;
        }
        if (step.start()) {
            partStarted_ = true;
            watch_.start();
            Watch(false);
            return;
        }
        reading_.notRead.push_back({step.part, QStringLiteral("командата не беше изпратена")});
        ++index_;
    }
    Finish();
}

void VisitChain::Watch(bool polled) {
    // Between one part's end and the next one's start, the next part's chain still holds what
    // it read in an earlier run.
    if (finished_ || index_ >= queue_.size() || !partStarted_)
        return;
    const VisitStep& step = *queue_[index_];
    if (step.done()) {
        watch_.stop();
        partStarted_ = false;
        step.take(reading_);
        ++index_;
        // The next part starts once this reply's hand-off has returned.
        QTimer::singleShot(0, this, [this, run = runNumber_] {
            if (!finished_ && run == runNumber_)
                StartNext();
        });
        return;
    }
    if (!Link().IsConnected()) {
        Stop(ExchangeProblem());
        return;
    }
    if (!polled)
        return;
    idlePolls_ = LinkBusy() ? 0 : idlePolls_ + 1;
    if (idlePolls_ >= IdlePollsForStop)
        Stop(ExchangeProblem());
}

void VisitChain::Stop(const QString& reason) {
    if (finished_)
        return;
    for (std::size_t i = index_; i < queue_.size(); ++i) {
        // A part may have delivered part of itself (the event pointer before the records).
        if (i == index_ && partStarted_ && queue_[i]->done())
            queue_[i]->take(reading_);
        else
            reading_.notRead.push_back(
                {queue_[i]->part, i == index_ ? reason : NotReachedReason()});
    }
    index_ = queue_.size();
    Finish();
}

void VisitChain::Finish() {
    watch_.stop();
    partStarted_ = false;
    finished_ = true;
    EndRun();
    emit Ended();
}

bool VisitChain::LinkBusy() {
    for (int slot = 0; slot < link::CommandSlots::Count; ++slot) {
        if (Link().Slots().Slot(slot).status != link::SlotStatus::Free)
            return true;
    }
    return false;
}

QString VisitChain::ExchangeProblem() {
    if (!Link().IsConnected())
        return QStringLiteral("връзката с контролера се прекъсна");
    const link::CommHistory& history = Link().History();
    for (int line = history.Count() - 1; line >= 0 && line >= history.Count() - 50; --line) {
        if (history.Line(line).startsWith(QStringLiteral("ErrorNumber")))
            return QStringLiteral("контролерът не отговори на команда (") +
                   history.Line(line).trimmed() + u')';
    }
    return QStringLiteral("контролерът не отговори на команда");
}

} // namespace zrt::visit
