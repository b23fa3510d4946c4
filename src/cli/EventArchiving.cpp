/*
 * Collects the records a read decodes and stores them in the archive batch by batch. Open() comes
 * first, StoreDue() runs during the read and Finish() at its end, and both store through
 * StoreRest(), which also lets the journal drop what has been stored.
 */
#include "cli/EventArchiving.h"

namespace zrt::cli {

namespace {

// A batch: a few seconds of a read at wire speed, so little is left to read again after a cut.
constexpr int BatchRecords = 200;
constexpr qint64 BatchMs = 2000;

} // namespace

EventArchiving::EventArchiving(events::EventReadChain& chain, events::EventTableModel& table)
    : records_(chain, table) {
    records_.SetControllerSource([this] { return controller_; });
    sinceStore_.start();
}

bool EventArchiving::Open(const QString& url, const QString& site, QString* error) {
    site_ = site;
    if (site_.isEmpty()) {
        *error = QStringLiteral("--site трябва да съдържа име на обект.");
        return false;
    }
    return archive_.Open(url, error);
}

void EventArchiving::SetController(const archive::ControllerIdentity& controller) {
    controller_ = controller;
}

bool EventArchiving::StoreDue() {
    // Either limit is enough: 200 records after half a second are stored at once, and so are 3
    // records after 2000 ms.
    if (records_.Count() < BatchRecords && sinceStore_.elapsed() < BatchMs)
        return true;
    return StoreRest();
}

bool EventArchiving::StoreRest() {
    sinceStore_.restart();
    if (records_.Count() == 0) {
        // With no new records, journal entries may still wait, so the keys of earlier batches are
        // offered again.
        if (keeper_ != nullptr && keeper_->Unreleased() > 0)
            keeper_->ReleaseStored(storedKeys_, &releaseError_);
        return true;
    }
    const std::optional<archive::StoreResult> result = records_.StoreInto(archive_, site_, &error_);
    if (!result)
        return false;
    stored_.added += result->added;
    stored_.alreadyThere += result->alreadyThere;
    downloadNoted_ = true;
    if (keeper_ != nullptr) {
        storedKeys_.unite(events::RecordKeys(records_));
        keeper_->ReleaseStored(storedKeys_, &releaseError_);
    }
    // A failed store returns before this, so its records stay gathered for another attempt.
    records_.Clear();
    return true;
}

bool EventArchiving::Finish(bool reached) {
    if (!StoreRest())
        return false;
    if (!reached || downloadNoted_ || !controller_)
        return true;
    downloadNoted_ = archive_.Store(site_, *controller_, {}, &error_).has_value();
    return downloadNoted_;
}

} // namespace zrt::cli
