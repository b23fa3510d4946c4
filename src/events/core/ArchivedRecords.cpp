/*
 * Collects each record the read chain decodes, together with the controller it came from, until
 * the table model is reset, and hands the collection to the archive on request. ArchivedEventOf
 * turns a decoded record and its row into the archive's form. StoreInto is const and keeps the
 * records, so a failed save can be repeated with the same ones.
 */
#include "events/core/ArchivedRecords.h"

namespace zrt::events {

namespace {

// The stamp's fields back into bytes 3 to 6 (the packing is a one-to-one arrangement of bits).
std::uint32_t PackedStamp(const EventStamp& stamp) {
    // For 2024-03-05 14:07:08 the date half is 24, 3 and 5 packed as 0x3065, the time half is 14,
    // 7 and 4 packed as 0x70E4, and the result is 0x306570E4. The seconds are held in steps of
    // two, and the year must not be below 2000.
    const auto date =
        static_cast<std::uint32_t>((stamp.year - 2000) << 9 | stamp.month << 5 | stamp.day);
    const auto time =
        static_cast<std::uint32_t>(stamp.hours << 11 | stamp.minutes << 5 | stamp.seconds / 2);
    return date << 16 | time;
}

} // namespace

archive::ArchivedEvent ArchivedEventOf(int address, const EventRecord& record,
                                       const EventRow& row) {
    archive::ArchivedEvent event;
    event.address = address;
    event.stamp = PackedStamp(record.stamp);
    // The controller's own clock reading, not the computer's idea of that local time (which a
    // change to summer time may move).
    if (record.when.isValid())
        event.occurredAt = QString::asprintf(
            "%04d-%02d-%02d %02d:%02d:%02d", record.stamp.year, record.stamp.month,
            record.stamp.day, record.stamp.hours, record.stamp.minutes, record.stamp.seconds);
    event.code = record.code;
    event.keyNumber = record.key;
    // These texts are taken from the row as it was decoded, so the holder is the name known at the
    // read.
    event.group = row[ColumnGroup];
    event.event = row[ColumnEvent];
    event.holder = row[ColumnName];
    return event;
}

ArchivedRecords::ArchivedRecords(EventReadChain& chain, EventTableModel& table, QObject* parent)
    : QObject(parent) {
    connect(&chain, &EventReadChain::RecordDecoded, this,
            [this](int address, const EventRecord& record, const EventRow& row) {
                // The controller is asked for at each record, not at the save, so a record keeps
                // the identity that held when it was decoded. Without one it is only counted, and
                // StoreReadRecords reports that count.
                const std::optional<archive::ControllerIdentity> controller =
                    controller_ ? controller_() : std::nullopt;
                if (!controller) {
                    ++withoutController_;
                    return;
                }
                records_.push_back({*controller, ArchivedEventOf(address, record, row)});
            });
    // Ties the collection to the table: a reset of the model drops the records and the count
    // together.
    connect(&table, &QAbstractItemModel::modelReset, this, &ArchivedRecords::Clear);
}

void ArchivedRecords::Clear() {
    records_.clear();
    withoutController_ = 0;
}

std::optional<archive::StoreResult> ArchivedRecords::StoreInto(archive::EventArchive& archive,
                                                               const QString& site,
                                                               QString* error) const {
    archive::StoreResult total;
    std::vector<bool> stored(records_.size(), false);
    // Makes one Store call for each distinct controller. Records from A, B, A give two calls: A
    // with the first and third record, then B with the second; the flags keep the third from being
    // sent again.
    for (std::size_t first = 0; first < records_.size(); ++first) {
        if (stored[first])
            continue;
        const archive::ControllerIdentity& controller = records_[first].controller;
        std::vector<archive::ArchivedEvent> events;
        for (std::size_t n = first; n < records_.size(); ++n) {
            if (!stored[n] && records_[n].controller == controller) {
                events.push_back(records_[n].event);
                stored[n] = true;
            }
        }
        const std::optional<archive::StoreResult> result =
            archive.Store(site, controller, events, error);
        // Groups before the failing one have already gone to the archive, and their counts are not
        // returned.
        if (!result)
            return std::nullopt;
        total.added += result->added;
        total.alreadyThere += result->alreadyThere;
    }
    return total;
}

} // namespace zrt::events
