// The roles a company's PostgreSQL server gives its archive users: site PCs add events (and every
// other archive record) and read them, but never change or delete one, so a stolen site PC cannot
// rewrite the fleet's history; the office reads. Group roles without a login: each site PC's own
// login role joins the site role (the administrator makes it, with its password outside any URL).
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace zrt::archive {

inline constexpr char SiteRoleName[] = "zrt_site";
inline constexpr char OfficeRoleName[] = "zrt_office";

// The statements that create the two roles when missing and grant them their rights on every
// archive table there is (a table a later migration adds is granted on the next run), in the
// order they run. Reads the server's catalog only. Nothing with `error` set.
std::optional<QStringList> RolesPlan(QSqlDatabase& db, QString* error);

// Runs `plan` in one transaction: every role and right, or none. False with `error` set.
bool RunRolesPlan(QSqlDatabase& db, const QStringList& plan, QString* error);

} // namespace zrt::archive
