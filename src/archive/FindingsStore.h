// The findings of service visits beside the events: one row a visit (by controller, and so by
// site, and by time) and its findings in order, so that a later view of many sites can show
// which need a visit. Its tables come with the archive's migrations (FindingsMigration).
#pragma once

#include "archive/ArchiveSchema.h"
#include "archive/ArchiveTypes.h"

#include <QSqlQuery>
#include <QString>
#include <optional>
#include <vector>

namespace zrt::archive {

class EventArchive;

struct StoredFinding {
    QString topic;
    QString state;
    QString reason;
    // "YYYY-MM-DD" when the finding is a service falling due on that day, else empty.
    QString dueOn{};

    bool operator==(const StoredFinding&) const = default;
};

struct VisitRecord {
    QString site;
    ControllerIdentity controller;
    // ISO 8601 with the computer's offset.
    QString visitedAt;
    QString technician;
    // The worst state of the findings.
    QString state;
    std::vector<StoredFinding> findings;

    bool operator==(const VisitRecord&) const = default;
};

// The migration that adds the visits' tables, numbered `version`.
Migration FindingsMigration(int version);

class FindingsStore {
public:
    explicit FindingsStore(EventArchive& archive) : archive_(archive) {}

    // Stores one visit in one transaction (the site and controller made when new). A visit the
    // archive already has (same controller and time) is kept as it was. False with `error` set.
    bool Store(const VisitRecord& visit, QString* error);
    // The visits of `site` (every site when empty), oldest first, with their findings.
    std::optional<std::vector<VisitRecord>> Visits(const QString& site, QString* error);

private:
    // The site, the controller, the visit and its findings, on the store's one query.
    bool Insert(QSqlQuery& query, const VisitRecord& visit, QString* why);

    EventArchive& archive_;
};

} // namespace zrt::archive
