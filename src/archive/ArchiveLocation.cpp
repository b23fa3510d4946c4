/*
 * Turns the URL that names an archive into its parts, and back into text for display or for the
 * database driver. ParseArchiveUrl picks the form by prefix and hands a server URL to
 * ParsePostgres, which cuts the text at its delimiters first and percent-decodes each piece
 * afterwards. A parse gives either a location or a problem text, and the first problem found ends
 * it. Extra parameters must pass FindParameter and ValueProblem to enter the options list, which
 * DisplayUrl and ConnectOptions write out.
 */
#include "archive/ArchiveLocation.h"

#include "settings/DataFolder.h"

#include <QUrl>

namespace zrt::archive {

namespace {

const QString SqlitePrefix = QStringLiteral("sqlite:");
const QString PostgresPrefixes[] = {QStringLiteral("postgresql://"), QStringLiteral("postgres://")};

// The parameters a URL may add to the connection, with the values each takes (none listed: any
// text, a path for instance). Every value reaches libpq quoted (ConnectOptions), so none can start
// another parameter.
struct Parameter {
    const char* name;
    QStringList values;
};

const Parameter ExtraParameters[] = {
    {"sslmode",
     {QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
      QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")}},
    {"sslrootcert", {}},
    {"sslcert", {}},
    {"sslkey", {}},
    {"connect_timeout", {}},
    {"application_name", {}},
    {"target_session_attrs",
     {QStringLiteral("any"), QStringLiteral("read-write"), QStringLiteral("read-only"),
      QStringLiteral("primary"), QStringLiteral("standby"), QStringLiteral("prefer-standby")}},
};

// Names match exactly, letter case included. The result points into the constant table, so it
// stays valid after the call; null means a URL may not set that parameter.
const Parameter* FindParameter(const QString& name) {
    for (const Parameter& parameter : ExtraParameters) {
        if (name == QLatin1String(parameter.name))
            return &parameter;
    }
    return nullptr;
}

// Undoes percent-encoding only: "%2F" becomes "/", while "+" stays a plus sign. Callers split on
// delimiters before calling, or an encoded one would be taken for a real one.
QString Decoded(QStringView text) {
    return QUrl::fromPercentEncoding(text.toUtf8());
}

QString Encoded(const QString& text, const QByteArray& keep = {}) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

// Qt SQL hands the options to libpq with every ";" made a blank, so no value can hold one; a
// control character has no place in a path or a name.
bool PassableValue(const QString& value) {
    for (const QChar character : value) {
        if (character == u';' || character.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

std::optional<QString> ValueProblem(const Parameter& parameter, const QString& value) {
    const QString name = QString::fromLatin1(parameter.name);
    // An empty list means free text, so only parameters with fixed words are compared: sslmode=on
    // is refused here, sslrootcert=on is not.
    if (!parameter.values.isEmpty() && !parameter.values.contains(value))
        return QStringLiteral("параметърът „%1“ в адреса на архива приема %2, а не „%3“")
            .arg(name, parameter.values.join(QStringLiteral(", ")), value);
    if (name == QStringLiteral("connect_timeout")) {
        bool ok = false;
        // toInt runs before ok is read, and gives 0 for text that is no number. So "abc" and "-1"
        // are refused, while "0" and "10" pass.
        if (value.toInt(&ok) < 0 || !ok)
            return QStringLiteral("connect_timeout в адреса на архива трябва да е брой секунди");
    }
    if (!PassableValue(value))
        return QStringLiteral("параметърът „%1“ в адреса на архива съдържа недопустим знак („;“ "
                              "или управляващ знак)")
            .arg(name);
    return std::nullopt;
}

// A value in libpq's key='value' form: any text, with its quotes and backslashes escaped.
QString Quoted(QString value) {
    // Backslashes go first: done second, this step would double the ones added before quotes. The
    // value it's becomes 'it\'s'.
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + value + u'\'';
}

ParsedLocation Problem(const QString& text) {
    return {std::nullopt, text};
}

ParsedLocation ParsePostgres(QStringView rest) {
    ArchiveLocation location;
    location.kind = ArchiveKind::Postgres;
    QStringView query;
    // The query is cut off first because its values may hold "/", ":" or "@": in
    // "srv?host=/run/postgresql" the slash would otherwise start the database name.
    if (const qsizetype mark = rest.indexOf(u'?'); mark >= 0) {
        query = rest.mid(mark + 1);
        rest = rest.left(mark);
    }
    QStringView authority = rest;
    if (const qsizetype slash = rest.indexOf(u'/'); slash >= 0) {
        authority = rest.left(slash);
        location.database = Decoded(rest.mid(slash + 1));
    }
    // The password may hold "@" only percent-encoded, so the last "@" ends the user part.
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0) {
        const QStringView userInfo = authority.left(at);
        authority = authority.mid(at + 1);
        // Only the first colon splits, so "u:a:b" gives user "u" and password "a:b".
        const qsizetype colon = userInfo.indexOf(u':');
        location.user = Decoded(colon >= 0 ? userInfo.left(colon) : userInfo);
        if (colon >= 0)
            location.password = Decoded(userInfo.mid(colon + 1));
    }
    QStringView hostText = authority;
    QStringView portText;
    // An IPv6 address has colons of its own, so the brackets mark its end: "[::1]:5432" gives host
    // "::1" and port "5432".
    if (authority.startsWith(u'[')) {
        const qsizetype close = authority.indexOf(u']');
        if (close < 0)
            return Problem(QStringLiteral(
                "в адреса на архива липсва затварящата „]“ след IPv6 адреса на сървъра"));
        hostText = authority.mid(1, close - 1);
        if (authority.mid(close + 1).startsWith(u':'))
            portText = authority.mid(close + 2);
    } else if (const qsizetype colon = authority.lastIndexOf(u':'); colon >= 0) {
        hostText = authority.left(colon);
        portText = authority.mid(colon + 1);
    }
    // Decoded only now, so that a socket folder written "%2Frun%2Fpostgresql" gets past the search
    // for "/" in one piece.
    location.host = Decoded(hostText);
    QString port = portText.toString();
    if (!query.isEmpty()) {
        // What is given here replaces the same part from before the "?", and the last of a
        // repeated host, port, dbname, user or password wins. The password has a branch of its own
        // and so stays out of the options, which DisplayUrl prints.
        for (const QStringView pair : query.split(u'&')) {
            const qsizetype equals = pair.indexOf(u'=');
            const QString name = Decoded(equals >= 0 ? pair.left(equals) : pair);
            const QString value = equals >= 0 ? Decoded(pair.mid(equals + 1)) : QString();
            if (name == QStringLiteral("host"))
                location.host = value;
            else if (name == QStringLiteral("port"))
                port = value;
            else if (name == QStringLiteral("dbname"))
                location.database = value;
            else if (name == QStringLiteral("user"))
                location.user = value;
            else if (name == QStringLiteral("password"))
                location.password = value;
            else if (const Parameter* parameter = FindParameter(name); parameter == nullptr)
                return Problem(
                    QStringLiteral("непознат параметър „%1“ в адреса на архива").arg(name));
            else if (const auto problem = ValueProblem(*parameter, value))
                return Problem(*problem);
            else
                location.options.emplace_back(name, value);
        }
    }
    // Checked after the loop, so a port from either place meets the same range test. Without one
    // the field keeps -1, which DisplayUrl leaves out.
    if (!port.isEmpty()) {
        bool ok = false;
        location.port = port.toInt(&ok);
        if (!ok || location.port < 1 || location.port > 65535)
            return Problem(
                QStringLiteral("портът в адреса на архива трябва да е число от 1 до 65535"));
    }
    if (location.database.isEmpty())
        return Problem(QStringLiteral("в адреса на архива липсва името на базата данни "
                                      "(postgresql://сървър/база)"));
    return {std::move(location), {}};
}

} // namespace

// Prefixes match with letter case. An SQLite path is taken literally, without percent-decoding,
// and DisplayUrl likewise adds it unencoded.
ParsedLocation ParseArchiveUrl(const QString& url) {
    if (url.startsWith(SqlitePrefix)) {
        ArchiveLocation location;
        location.path = url.mid(SqlitePrefix.size());
        if (location.path.isEmpty())
            return Problem(QStringLiteral("в адреса на архива „sqlite:“ липсва пътят до файла "
                                          "(sqlite:ПЪТ)"));
        return {std::move(location), {}};
    }
    for (const QString& prefix : PostgresPrefixes) {
        if (url.startsWith(prefix))
            return ParsePostgres(QStringView(url).mid(prefix.size()));
    }
    return Problem(QStringLiteral("архивът се задава като sqlite:ПЪТ или "
                                  "postgresql://потребител@сървър/база"));
}

QString ArchiveLocation::DisplayUrl() const {
    if (kind == ArchiveKind::Sqlite)
        return SqlitePrefix + path;
    QString text = PostgresPrefixes[0];
    if (!user.isEmpty())
        text += Encoded(user) + u'@';
    const bool socketFolder = host.startsWith(u'/');
    if (!socketFolder)
        text += host.contains(u':') ? u'[' + host + u']' : Encoded(host, ".-");
    if (port > 0 && !socketFolder)
        text += u':' + QString::number(port);
    text += u'/' + Encoded(database);
    QStringList parameters;
    if (socketFolder)
        parameters << QStringLiteral("host=") + Encoded(host, "/");
    if (port > 0 && socketFolder)
        parameters << QStringLiteral("port=") + QString::number(port);
    for (const auto& [name, value] : options)
        parameters << name + u'=' + Encoded(value, "/");
    if (!parameters.isEmpty())
        text += u'?' + parameters.join(u'&');
    return text;
}

// Host, port, database, user and password are not included and have to be set on the connection
// separately. For example, sslmode=require and connect_timeout=5 give
// sslmode='require';connect_timeout='5', and no options give an empty string.
QString ArchiveLocation::ConnectOptions() const {
    QStringList pairs;
    for (const auto& [name, value] : options)
        pairs << name + u'=' + Quoted(value);
    return pairs.join(u';');
}

QString DefaultArchiveUrl() {
    return SqlitePrefix + settings::ProgramFile(QString::fromLatin1(DefaultArchiveFileName));
}

} // namespace zrt::archive
