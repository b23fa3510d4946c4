// What the archive keeps and hands back: a controller's identity, one event record as it was
// decoded at a read, a query's filter and its rows, the sites with their totals.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace zrt::archive {

// What the controller says of itself when identified.
struct ControllerIdentity {
    QString model;          // 4 upper-case hex characters
    QString version;        // 4 upper-case hex characters
    QString productionDate; // year-month-day
    int qcMark = 0;

    bool operator==(const ControllerIdentity&) const = default;
};

// One decoded event record as the archive stores it. A record is the same record when its
// controller, address, packed date and time, code and key number are: that is what makes a second
// read of it change nothing.
struct ArchivedEvent {
    int address = 0;
    // Bytes 3 to 6 of the record, high byte first: the date and time as the controller packed them
    // (the record's number on a controller without a clock is bytes 5 and 6).
    std::uint32_t stamp = 0;
    // "YYYY-MM-DD HH:MM:SS" as the controller's clock said it (no time zone: the controller keeps
    // none); empty when the record's fields make no date.
    QString occurredAt;
    int code = 0;
    int keyNumber = 0;
    QString group;
    QString event;
    // The key's holder by the users list at the time of the read.
    QString holder;

    int RecordNumber() const { return static_cast<int>(stamp & 0xFFFF); }
    bool operator==(const ArchivedEvent&) const = default;
};

// A query. Empty fields do not filter; `to` is the last day taken, whole.
struct ArchiveFilter {
    QString site;
    std::optional<int> keyNumber;
    QString holder; // compared without regard to letter case
    QDate from;
    QDate to;
    QString group;
};

struct ArchiveRow {
    QString site;
    ControllerIdentity controller;
    ArchivedEvent event;
};

struct DayCount {
    QDate day;
    int events = 0;

    bool operator==(const DayCount&) const = default;
};

struct SiteSummary {
    QString name;
    int controllers = 0;
    qint64 events = 0;
    QString first; // the earliest and latest dated event, empty when none
    QString last;
};

struct StoreResult {
    int added = 0;
    int alreadyThere = 0;
};

} // namespace zrt::archive
