// The records a read decoded, kept beside the event table for the archive: each with its address,
// its packed date and time, code and key, the texts and the holder's name of its row, and the
// controller that was connected when it was read (so that records read before a reconnection are
// not filed under the next controller). A loaded Log.csv has none of these: emptying or replacing
// the table empties this list too.
#pragma once

#include "archive/EventArchive.h"
#include "events/core/EventReadChain.h"
#include "events/core/EventTableModel.h"

#include <QObject>
#include <functional>
#include <optional>
#include <vector>

namespace zrt::events {

// The record as the archive keeps it; the texts are the row's ("Събитие група", "Събитие", "Име").
archive::ArchivedEvent ArchivedEventOf(int address, const EventRecord& record, const EventRow& row);

// The identity of the connected controller, nothing when none is identified.
using ControllerSource = std::function<std::optional<archive::ControllerIdentity>()>;

class ArchivedRecords final : public QObject {
    Q_OBJECT
public:
    ArchivedRecords(EventReadChain& chain, EventTableModel& table, QObject* parent = nullptr);

    void SetControllerSource(ControllerSource source) { controller_ = std::move(source); }

    int Count() const { return static_cast<int>(records_.size()); }
    // Records read while no controller was identified: the archive cannot file them.
    int WithoutController() const { return withoutController_; }
    void Clear();
    // A record read earlier (one the event journal kept), as if this read had decoded it.
    void Add(const archive::ControllerIdentity& controller, const archive::ArchivedEvent& event) {
        records_.push_back({controller, event});
    }
    void ForEachRecord(const std::function<void(const archive::ControllerIdentity&,
                                                const archive::ArchivedEvent&)>& visit) const {
        for (const Record& record : records_)
            visit(record.controller, record.event);
    }

    // Stores every record, each controller's in one transaction. The records stay, so that they
    // can go into another archive too.
    std::optional<archive::StoreResult> StoreInto(archive::EventArchive& archive,
                                                  const QString& site, QString* error) const;

private:
    struct Record {
        archive::ControllerIdentity controller;
        archive::ArchivedEvent event;
    };

    ControllerSource controller_;
    std::vector<Record> records_;
    int withoutController_ = 0;
};

} // namespace zrt::events
