/*
 * Opens a database connection under a name of its own, has it checked and migrated, and then
 * stores and queries event records through it. Open runs before anything else and hands the work
 * to Connect; Store, the queries and SetUpRoles fetch the connection again by name through
 * Database(). Store resolves the site and then the controller to ids, inserts the events in
 * batches and notes the download, all on one query inside one write transaction. The queries run
 * texts built elsewhere and read their columns by position, so the select lists and the readers
 * here must change together. Failures come back as text in the error argument, which must not be
 * null.
 */
#include "archive/EventArchive.h"

#include "archive/ArchiveDriver.h"
#include "archive/ArchiveQuery.h"
#include "archive/ArchiveRoles.h"
#include "archive/ArchiveSchema.h"
#include "archive/FleetSchema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <atomic>

namespace zrt::archive {

namespace {

// Records per INSERT: one statement a hundred rows saves the round trips of a server, and stays
// far below the databases' limits on placeholders.
constexpr int RowsPerInsert = 100;
// Has to agree with the column list and the tuple in InsertEventsText and with the binds per row
// in InsertEvents; a full statement therefore carries 100 * 10 = 1000 values.
constexpr int EventColumns = 10;

// Qt keeps connections in one registry per process, keyed by name, so two archives open at once
// need different names. Atomic, so that archives constructed on different threads do not draw the
// same number.
std::atomic<int> connectionCounter{0};

// A null QString binds as SQL NULL; the texts of an event are empty, never NULL.
QVariant Text(const QString& text) {
    return text.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(text);
}

// An event without a date is stored as NULL, not as an empty text, and keeps the string type for
// the driver. RowOf turns the NULL back into an empty string, so the value survives the round
// trip.
QVariant OptionalText(const QString& text) {
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

// The conflict clause names no column, so a clash with any unique constraint skips just that row
// and the rest of the statement goes in. This also covers a record that stands twice in the same
// batch.
QString InsertEventsText(int rows) {
    QStringList tuples;
    const QString tuple = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int row = 0; row < rows; ++row)
        tuples << tuple;
    return QStringLiteral("INSERT INTO events (controller_id, address, stamp, occurred_at, "
                          "event_code, key_number, event_group, event_text, holder, holder_key) "
                          "VALUES ") +
           tuples.join(QStringLiteral(", ")) + QStringLiteral(" ON CONFLICT DO NOTHING");
}

// Prepares, binds in the order of the placeholders and executes. On success the query stands
// before its first row, so the caller has to call next() before reading a value; running another
// text on the same query drops the earlier result.
bool Run(QSqlQuery& query, const BoundQuery& bound, QString* error) {
    if (!query.prepare(bound.text)) {
        *error = FailureText(query);
        return false;
    }
    for (const QVariant& value : bound.values)
        query.addBindValue(value);
    if (!query.exec()) {
        *error = FailureText(query);
        return false;
    }
    return true;
}

// Reads columns 0 to 12 in the order EventsQuery must select them: the site, four of the
// controller, eight of the event. A column added in the middle of that list shifts every index
// after it.
ArchiveRow RowOf(const QSqlQuery& query) {
    ArchiveRow row;
    row.site = query.value(0).toString();
    row.controller.model = query.value(1).toString();
    row.controller.version = query.value(2).toString();
    row.controller.productionDate = query.value(3).toString();
    row.controller.qcMark = query.value(4).toInt();
    ArchivedEvent& event = row.event;
    event.address = query.value(5).toInt();
    event.stamp = static_cast<std::uint32_t>(query.value(6).toLongLong());
    event.occurredAt = query.value(7).toString();
    event.code = query.value(8).toInt();
    event.keyNumber = query.value(9).toInt();
    event.group = query.value(10).toString();
    event.event = query.value(11).toString();
    event.holder = query.value(12).toString();
    return row;
}

} // namespace

// Only reserves the name; no connection exists under it until Open.
EventArchive::EventArchive()
    : connectionName_(QStringLiteral("zrt-archive-%1").arg(connectionCounter++)) {}

EventArchive::~EventArchive() {
    Close();
}

// The false keeps Qt from opening a closed connection on its own. The handle is fetched for each
// use and not kept as a member, because a handle still alive would stand in the way of
// removeDatabase in Close.
QSqlDatabase EventArchive::Database() const {
    return QSqlDatabase::database(connectionName_, false);
}

bool EventArchive::IsOpen() const {
    return QSqlDatabase::contains(connectionName_) && Database().isOpen();
}

// May be called at any time and more than once. The handle used for closing is a temporary that is
// gone by the end of its statement, so none is left here when the name is removed; queries made on
// the connection must be gone by then too.
void EventArchive::Close() {
    if (!QSqlDatabase::contains(connectionName_))
        return;
    Database().close();
    QSqlDatabase::removeDatabase(connectionName_);
}

QString EventArchive::Failed(const QString& what, const QString& why) const {
    return QStringLiteral("Архив %1: %2: %3").arg(displayUrl_, what, why);
}

// A URL that does not parse is turned down before the other overload runs, so an archive that was
// already open stays open.
bool EventArchive::Open(const QString& url, QString* error) {
    const ParsedLocation parsed = ParseArchiveUrl(url);
    if (!parsed.location) {
        *error = QStringLiteral("Архив: ") + parsed.problem;
        return false;
    }
    return Open(*parsed.location, error);
}

bool EventArchive::Open(const ArchiveLocation& location, QString* error) {
    // The connection name is reused for the next archive, so the previous connection goes first.
    // The URL and the kind are set before the driver is looked for, because Failed() puts the URL
    // into its message.
    Close();
    displayUrl_ = location.DisplayUrl();
    kind_ = location.kind;
    const bool sqlite = location.kind == ArchiveKind::Sqlite;
    const QString driver = sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        *error = Failed(QStringLiteral("няма драйвер ") + driver,
                        sqlite ? QStringLiteral("инсталирайте пакета libqt6sql6-sqlite")
                               : QStringLiteral("инсталирайте пакета libqt6sql6-psql"));
        return false;
    }
    // Connect holds a database handle of its own, which has gone out of scope when it returns.
    // That is why the cleanup stands here: Close can then remove a connection that was added but
    // not opened, or opened and refused.
    if (!Connect(location, error)) {
        Close();
        return false;
    }
    return true;
}

bool EventArchive::Connect(const ArchiveLocation& location, QString* error) {
    const bool sqlite = location.kind == ArchiveKind::Sqlite;
    QSqlDatabase db = QSqlDatabase::addDatabase(
        sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), connectionName_);
    if (sqlite) {
        db.setDatabaseName(location.path);
        // With the timeout SQLite waits for another program's lock for that long before it reports
        // the database as busy.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(SqliteBusyTimeoutMs));
    } else {
        db.setHostName(location.host);
        // A port of zero or less is not passed on, which leaves the choice to the driver.
        if (location.port > 0)
            db.setPort(location.port);
        db.setDatabaseName(location.database);
        db.setUserName(location.user);
        db.setPassword(location.password);
        db.setConnectOptions(location.ConnectOptions());
    }
    // The result is kept and judged only after the password is cleared, so the password is dropped
    // on a failed opening as well.
    const bool opened = db.open();
    // The driver has made its connection; the password stays with no object of ours.
    db.setPassword(QString());
    QString why;
    if (!opened) {
        *error = Failed(QStringLiteral("не може да бъде отворен"), OpenFailureText(db.lastError()));
        return false;
    }
    // A database that is refused is left as it was: not even switched to WAL.
    if (!PrepareConnection(db, location.kind, &why) || !CheckArchive(db, &why) ||
        !UseWriteAheadLog(db, location.kind, &why)) {
        *error = Failed(QStringLiteral("не може да бъде отворен"), why);
        return false;
    }
    // Comes last because it writes tables: by now CheckArchive has accepted the database.
    if (!MigrateArchive(db, location.kind, &why)) {
        *error = Failed(QStringLiteral("схемата не може да бъде подготвена"), why);
        return false;
    }
    return true;
}

// Inserts the name and then looks it up. A site that exists makes the INSERT do nothing and yields
// no new id, so the SELECT is what supplies the id in both cases. Runs inside the caller's
// transaction, so a new site disappears again if the store fails later.
std::optional<qint64> EventArchive::SiteId(QSqlQuery& query, const QString& site, QString* error) {
    if (!Run(query,
             {QStringLiteral("INSERT INTO sites (name) VALUES (?) ON CONFLICT DO NOTHING"),
              {Text(site)}},
             error) ||
        !Run(query, {QStringLiteral("SELECT id FROM sites WHERE name = ?"), {Text(site)}}, error))
        return std::nullopt;
    if (!query.next()) {
        *error = QStringLiteral("обектът не беше записан");
        return std::nullopt;
    }
    return query.value(0).toLongLong();
}

std::optional<qint64> EventArchive::ControllerId(QSqlQuery& query, qint64 siteId,
                                                 const ControllerIdentity& controller,
                                                 QString* error) {
    // The same five values serve the INSERT and the SELECT, so the row looked up is the one
    // inserted or the one that stood in its way. Text() matters here: a comparison with NULL is
    // true for no row, and an identity with a missing field would not be found again. A controller
    // read at two sites gets a row under each.
    const QVariantList key{siteId, Text(controller.model), Text(controller.version),
                           Text(controller.productionDate), controller.qcMark};
    if (!Run(query,
             {QStringLiteral("INSERT INTO controllers (site_id, model, version, production_date, "
                             "qc_mark) VALUES (?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"),
              key},
             error) ||
        !Run(query,
             {QStringLiteral("SELECT id FROM controllers WHERE site_id = ? AND model = ? AND "
                             "version = ? AND production_date = ? AND qc_mark = ?"),
              key},
             error))
        return std::nullopt;
    if (!query.next()) {
        *error = QStringLiteral("контролерът не беше записан");
        return std::nullopt;
    }
    return query.value(0).toLongLong();
}

// Sends the events in batches and prepares again only when the batch size changes: 250 events go
// as 100, 100 and 50 with two prepares, 200 events with one. No events means no statement and
// success. The counts in result are added to, so the caller starts them at zero.
bool EventArchive::InsertEvents(QSqlQuery& query, qint64 controllerId,
                                const std::vector<ArchivedEvent>& events, StoreResult* result,
                                QString* error) {
    int preparedRows = 0;
    for (std::size_t first = 0; first < events.size(); first += RowsPerInsert) {
        const int rows =
            static_cast<int>(std::min<std::size_t>(RowsPerInsert, events.size() - first));
        if (rows != preparedRows) {
            if (!query.prepare(InsertEventsText(rows))) {
                *error = FailureText(query);
                return false;
            }
            preparedRows = rows;
        }
        // Counts on across the rows of the batch: row 0 takes positions 0 to 9, row 1 starts at 10
        // and has its address at 11. The order of the binds is that of the column list in
        // InsertEventsText.
        int position = 0;
        for (int row = 0; row < rows; ++row) {
            const ArchivedEvent& event = events[first + static_cast<std::size_t>(row)];
            query.bindValue(position++, controllerId);
            query.bindValue(position++, event.address);
            // The stamp uses all 32 bits, so 0x80000000 (2147483648) no longer fits a signed
            // 32-bit number; it travels as 64 bits and RowOf narrows it back.
            query.bindValue(position++, static_cast<qlonglong>(event.stamp));
            query.bindValue(position++, OptionalText(event.occurredAt));
            query.bindValue(position++, event.code);
            query.bindValue(position++, event.keyNumber);
            query.bindValue(position++, Text(event.group));
            query.bindValue(position++, Text(event.event));
            query.bindValue(position++, Text(event.holder));
            query.bindValue(position++, Text(HolderKey(event.holder)));
        }
        static_assert(EventColumns == 10);
        if (!query.exec()) {
            *error = FailureText(query);
            return false;
        }
        // Rows skipped by the conflict clause are not counted as affected: 50 rows sent and 48
        // inserted make 48 added and 2 already there.
        const int added = query.numRowsAffected();
        result->added += added;
        result->alreadyThere += rows - added;
    }
    return true;
}

std::optional<StoreResult> EventArchive::Store(const QString& site,
                                               const ControllerIdentity& controller,
                                               const std::vector<ArchivedEvent>& events,
                                               QString* error) {
    QSqlDatabase db = Database();
    if (!db.isOpen()) {
        *error = QStringLiteral("Архивът не е отворен");
        return std::nullopt;
    }
    QString why;
    if (!BeginWrite(db, kind_, &why)) {
        *error = Failed(QStringLiteral("записът не може да започне"), why);
        return std::nullopt;
    }
    StoreResult result;
    // One query for the whole store, alive until the transaction has ended: a server frees a
    // prepared statement only outside an aborted transaction.
    QSqlQuery query(db);
    // Each step runs only if the one before it succeeded, and the first failure leaves its reason
    // in why.
    std::optional<qint64> siteId = SiteId(query, site, &why);
    std::optional<qint64> controllerId;
    if (siteId)
        controllerId = ControllerId(query, *siteId, controller, &why);
    // The order of the operands counts: RecordDownload takes result.added, which InsertEvents has
    // just filled. A read that brought no events still records its site, its controller and the
    // download.
    const bool written = controllerId &&
                         InsertEvents(query, *controllerId, events, &result, &why) &&
                         RecordDownload(query, *controllerId, static_cast<int>(events.size()),
                                        result.added, QDateTime::currentDateTime(), &why);
    // SQLite commits nothing while a statement is still open.
    query.finish();
    // A commit that fails is handled like a failed write: everything is rolled back, a newly made
    // site or controller included, and the counts are not handed out.
    if (!written || !CommitWrite(db, &why)) {
        db.rollback();
        *error = Failed(QStringLiteral("записът е отменен, архивът е както преди него"), why);
        return std::nullopt;
    }
    return result;
}

bool EventArchive::ForEachEvent(const ArchiveFilter& filter,
                                const std::function<bool(const ArchiveRow&)>& row, QString* error) {
    QSqlQuery query(Database());
    // Has to be set before the query runs. The rows are then read once, front to back, and Qt need
    // not cache them, which matters for an archive with many events.
    query.setForwardOnly(true);
    QString why;
    if (!Run(query, EventsQuery(filter), &why)) {
        *error = Failed(QStringLiteral("търсенето не успя"), why);
        return false;
    }
    // A row callback that returns false ends the reading early, which still counts as success.
    while (query.next()) {
        if (!row(RowOf(query)))
            break;
    }
    return true;
}

std::optional<std::vector<ArchiveRow>> EventArchive::Events(const ArchiveFilter& filter, int limit,
                                                            QString* error) {
    std::vector<ArchiveRow> rows;
    const bool done = ForEachEvent(
        filter,
        [&](const ArchiveRow& row) {
            rows.push_back(row);
            // Checked after the row is added: with a limit of 2 the first row gives 1 < 2 and goes
            // on, the second gives 2 < 2 and stops. A limit of zero or less takes all rows.
            return limit <= 0 || static_cast<int>(rows.size()) < limit;
        },
        error);
    if (!done)
        return std::nullopt;
    return rows;
}

std::optional<std::vector<DayCount>> EventArchive::EventsPerDay(const ArchiveFilter& filter,
                                                                QString* error) {
    QSqlQuery query(Database());
    query.setForwardOnly(true);
    QString why;
    if (!Run(query, DayCountsQuery(filter), &why)) {
        *error = Failed(QStringLiteral("броенето по дни не успя"), why);
        return std::nullopt;
    }
    std::vector<DayCount> days;
    // Column 0 must be the day as year-month-day text and column 1 its count; a text of another
    // form would give an invalid QDate.
    while (query.next())
        days.push_back({QDate::fromString(query.value(0).toString(), QStringLiteral("yyyy-MM-dd")),
                        query.value(1).toInt()});
    return days;
}

std::optional<std::vector<SiteSummary>> EventArchive::Sites(QString* error) {
    QSqlQuery query(Database());
    query.setForwardOnly(true);
    QString why;
    if (!Run(query, SitesQuery(), &why)) {
        *error = Failed(QStringLiteral("списъкът с обекти не може да бъде прочетен"), why);
        return std::nullopt;
    }
    std::vector<SiteSummary> sites;
    // The columns fill SiteSummary by position, in the order its fields are declared. A NULL in
    // the first or last date becomes an empty string, the sign for a site without dated events.
    while (query.next())
        sites.push_back({query.value(0).toString(), query.value(1).toInt(),
                         query.value(2).toLongLong(), query.value(3).toString(),
                         query.value(4).toString()});
    return sites;
}

std::optional<QStringList> EventArchive::SetUpRoles(QString* error) {
    // An archive that was never opened still has the default kind, Sqlite, and is turned away here
    // as well.
    if (kind_ != ArchiveKind::Postgres) {
        *error = Failed(QStringLiteral("ролите не могат да бъдат създадени"),
                        QStringLiteral("ролите са на сървър PostgreSQL, а този архив е файл"));
        return std::nullopt;
    }
    QSqlDatabase db = Database();
    QString why;
    // The plan is drawn up first and returned only once it has been run, so a caller never gets
    // statements that did not take effect.
    std::optional<QStringList> plan = RolesPlan(db, &why);
    if (!plan || !RunRolesPlan(db, *plan, &why)) {
        *error = Failed(QStringLiteral("ролите не са създадени, нищо не е променено"), why);
        return std::nullopt;
    }
    return plan;
}

} // namespace zrt::archive
