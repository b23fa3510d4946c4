// One open archive: the connection to its SQLite file or PostgreSQL server, brought up to this
// program's schema when opened, and the storing and querying of event records. Every value goes
// in through a placeholder. A store is one transaction: a read cut off between two stores leaves
// every earlier store whole, and storing a record the archive already has changes nothing, so
// the next read completes what the cut one left.
#pragma once

#include "archive/ArchiveLocation.h"
#include "archive/ArchiveTypes.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QSqlDatabase;
class QSqlQuery;

namespace zrt::archive {

class EventArchive {
public:
    EventArchive();
    ~EventArchive();

    EventArchive(const EventArchive&) = delete;
    EventArchive& operator=(const EventArchive&) = delete;

    // Connects and migrates. The location's password is handed to the driver for the connection
    // and kept nowhere afterwards. False with `error` set (the URL in it without its password).
    bool Open(const ArchiveLocation& location, QString* error);
    // The same from a URL.
    bool Open(const QString& url, QString* error);
    void Close();
    bool IsOpen() const;
    // The archive's URL without its password.
    const QString& DisplayUrl() const { return displayUrl_; }

    // Stores the records of one controller at one site (both made when new) in one transaction.
    std::optional<StoreResult> Store(const QString& site, const ControllerIdentity& controller,
                                     const std::vector<ArchivedEvent>& events, QString* error);

    // Calls `row` for each event of the filter in order, until it returns false.
    bool ForEachEvent(const ArchiveFilter& filter,
                      const std::function<bool(const ArchiveRow&)>& row, QString* error);
    // At most `limit` events of the filter (0: all of them).
    std::optional<std::vector<ArchiveRow>> Events(const ArchiveFilter& filter, int limit,
                                                  QString* error);
    std::optional<std::vector<DayCount>> EventsPerDay(const ArchiveFilter& filter, QString* error);
    std::optional<std::vector<SiteSummary>> Sites(QString* error);

    // Gives a PostgreSQL archive the roles of a company's server (ArchiveRoles.h): every role and
    // right in one transaction. The statements it ran, or nothing with `error` set.
    std::optional<QStringList> SetUpRoles(QString* error);

private:
    // The visits' findings go into the same database, under the same sites and controllers.
    friend class FindingsStore;
    friend class FleetQuery;

    QSqlDatabase Database() const;
    bool Connect(const ArchiveLocation& location, QString* error);
    std::optional<qint64> SiteId(QSqlQuery& query, const QString& site, QString* error);
    std::optional<qint64> ControllerId(QSqlQuery& query, qint64 siteId,
                                       const ControllerIdentity& controller, QString* error);
    bool InsertEvents(QSqlQuery& query, qint64 controllerId,
                      const std::vector<ArchivedEvent>& events, StoreResult* result,
                      QString* error);
    QString Failed(const QString& what, const QString& why) const;

    QString connectionName_;
    QString displayUrl_;
    ArchiveKind kind_ = ArchiveKind::Sqlite;
};

} // namespace zrt::archive
