/*
 * Exports the users list to CSV or JSON and imports it back. RunUsers checks the arguments,
 * settles the format and passes both to Export or Import. Export reads the stored list and writes
 * it to a file or to standard output; Import reads a file or standard input, decodes and checks
 * all of it, and only then replaces the stored list. Whatever the format, the users travel between
 * the steps as keys::UserRows, and a failure is told through CommandContext, which also gives the
 * exit status.
 */
#include "cli/Commands.h"

#include "keys/core/UserEntry.h"
#include "keys/core/UsersFileIo.h"
#include "platform/CheckedWrite.h"
#include "platform/CountPhrase.h"
#include "platform/SystemReason.h"
#include "settings/DataFolder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

namespace zrt::cli {

namespace {

// The format of the exchanged file only; the stored list is read and written by LoadUsersLst and
// SaveUsersLst.
enum class UsersFormat { Csv, Json };

// The stored list, not the file being exchanged: Export reads from this path and Import writes to
// it. --users replaces the default path for both.
QString UsersLstPath(const CommandContext& context) {
    return context.parser.isSet("users")
               ? context.parser.value("users")
               : settings::ProgramFile(QString::fromLatin1(keys::UsersFileName));
}

QString UsersCount(qsizetype count) {
    return platform::CountPhrase(count, platform::counted::Users);
}

// An empty path comes from an export without ФАЙЛ; "-" asks for the standard stream explicitly,
// input for an import and output for an export.
bool IsStandardStream(const QString& path) {
    return path.isEmpty() || path == QStringLiteral("-");
}

// --format, else the file's extension, else JSON on standard output with --json.
std::optional<UsersFormat> FormatOf(const CommandContext& context, const QString& path) {
    if (context.parser.isSet("format")) {
        const QString format = context.parser.value("format");
        if (format == QStringLiteral("csv"))
            return UsersFormat::Csv;
        if (format == QStringLiteral("json"))
            return UsersFormat::Json;
        // No fallback for an unknown --format: RunUsers turns the empty result into a command line
        // error. The comparison is case-sensitive, so "JSON" ends here too.
        return std::nullopt;
    }
    if (path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive))
        return UsersFormat::Json;
    // With a named file, --json does not choose the file's format, only the form of the closing
    // report: "export list.txt --json" writes CSV and reports in JSON.
    return IsStandardStream(path) && context.json ? UsersFormat::Json : UsersFormat::Csv;
}

// A key number that cannot be read as a number goes out as its text, so an export does not lose
// the user. UsersOfJson refuses such an entry if the file is imported again.
QJsonValue KeyNumberJson(const QString& text) {
    const std::optional<int> number = keys::KeyNumberValue(text);
    return number ? QJsonValue(*number) : QJsonValue(text);
}

QByteArray UsersJson(const keys::UserRows& users) {
    QJsonArray list;
    for (const keys::UserRow& user : users)
        list.append(QJsonObject{{"key", KeyNumberJson(user.keyNumber)}, {"name", user.name}});
    return QJsonDocument(QJsonObject{{"users", list}}).toJson(QJsonDocument::Indented);
}

// The users of a JSON file: {"users": [...]} or the list itself, each {"key", "name"}; a file
// exported before the key number was named "key" everywhere says "keyNumber".
keys::UsersRead UsersOfJson(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return {
            {},
            QStringLiteral("не е JSON: %1 (знак %2).").arg(error.errorString()).arg(error.offset)};
    // toArray gives an empty list for a missing or mistyped "users", so the check below is what
    // tells a file without the list from a file whose list is empty. The empty list passes here
    // and is refused in Import.
    const QJsonArray list =
        document.isArray() ? document.array() : document.object().value("users").toArray();
    if (!document.isArray() && !document.object().value("users").isArray())
        return {{}, QStringLiteral("очаква се списък „users“.")};
    keys::UserRows users;
    for (int entry = 0; entry < list.size(); ++entry) {
        // An entry that is not an object becomes an empty object here and is then refused because
        // it has no "name".
        const QJsonObject user = list.at(entry).toObject();
        const QJsonValue key = user.contains("key") ? user.value("key") : user.value("keyNumber");
        const QJsonValue name = user.value("name");
        const std::optional<int> number = key.isDouble() ? std::optional<int>(key.toInt(-1))
                                                         : keys::KeyNumberValue(key.toString());
        if (!number || (key.isDouble() && key.toDouble() != key.toInt()) || !name.isString())
            return {{},
                    QStringLiteral("потребител %1: очакват се цял „key“ и текст "
                                   "„name“.")
                        .arg(entry + 1)};
        // Rows hold the key number as text, so both JSON forms end up as the same plain decimal
        // digits.
        users.push_back({QString::number(*number), name.toString()});
    }
    return {users, {}};
}

// fwrite may only fill the stream's buffer, so a full disk or a closed pipe can show up first at
// the flush. Success needs both.
bool WriteStandardOutput(const QByteArray& bytes) {
    return std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout) ==
               static_cast<std::size_t>(bytes.size()) &&
           std::fflush(stdout) == 0;
}

ExitStatus Export(const CommandContext& context, const QString& path, UsersFormat format) {
    const QString list = UsersLstPath(context);
    const keys::UsersRead read = keys::LoadUsersLst(list);
    // Checked before the target is touched, so a list that cannot be read does not replace an
    // earlier export.
    if (!read.problem.isEmpty())
        return context.Fail(ExitFileError, list + QStringLiteral(": ") + read.problem);
    // Standard output carries the data alone: this branch returns before the closing report, which
    // would otherwise be mixed into the exported users.
    if (IsStandardStream(path)) {
        // A pipe on this system reads UTF-8; files keep the exchange form of Users.csv.
        QByteArray bytes;
        if (format == UsersFormat::Json) {
            bytes = UsersJson(read.users);
        } else {
            // The first column is the row's position counted from 1, not the key number. Key and
            // name go into one arg call, so a name that itself contains "%1" is not taken for a
            // placeholder.
            for (std::size_t row = 0; row < read.users.size(); ++row)
                bytes += QStringLiteral("%1;%2;%3\n")
                             .arg(row + 1)
                             .arg(read.users[row].keyNumber, read.users[row].name)
                             .toUtf8();
        }
        if (!WriteStandardOutput(bytes))
            return context.Fail(ExitFileError,
                                QStringLiteral("Стандартният изход не може да се пише."));
        return ExitOk;
    }
    // Both writers report failure as text, gathered here so that one check below serves the two
    // formats.
    std::optional<QString> problem;
    if (format == UsersFormat::Json) {
        if (const auto failure = platform::ReplaceFile(path, UsersJson(read.users)))
            problem = failure->Text();
    } else {
        problem = keys::ExportUsersCsv(path, read.users);
    }
    if (problem)
        return context.Fail(ExitFileError, *problem);
    if (context.json)
        context.PrintJson(
            QJsonObject{{"file", path}, {"users", static_cast<int>(read.users.size())}});
    else
        context.Print(QStringLiteral("Експортирани в %1: %2.")
                          .arg(path, UsersCount(qsizetype(read.users.size()))));
    return ExitOk;
}

// The steps run in the order read, decode, check, sort, save. SaveUsersLst is the only one that
// touches the stored list, so a refusal at an earlier step leaves it as it was.
ExitStatus Import(const CommandContext& context, const QString& path, UsersFormat format) {
    QFile file;
    const bool fromStandardInput = IsStandardStream(path);
    // The comma expression sets the file name just before opening; standard input has no name to
    // set.
    if (fromStandardInput ? !file.open(stdin, QIODevice::ReadOnly)
                          : (file.setFileName(path), !file.open(QIODevice::ReadOnly)))
        return context.Fail(ExitFileError,
                            QStringLiteral("%1 не може да се прочете: %2")
                                .arg(path, fromStandardInput ? file.errorString()
                                                             : platform::ReadFailureReason(file)));
    const QByteArray bytes = file.readAll();
    const QString source = fromStandardInput ? QStringLiteral("стандартния вход") : path;
    // Without --format, content starting with a brace is read as JSON whatever the extension, so
    // an exported JSON saved as users.txt still imports. A bare list starting with "[" is not
    // recognised this way: it needs the .json extension, --format json, or --json when it comes
    // from standard input.
    const bool json = format == UsersFormat::Json ||
                      (!context.parser.isSet("format") && bytes.trimmed().startsWith('{'));
    keys::UsersRead read = json ? UsersOfJson(bytes) : keys::DecodeUsersCsv(bytes);
    if (!read.problem.isEmpty())
        return context.Fail(ExitFileError, source + QStringLiteral(": ") + read.problem +
                                               QStringLiteral(" Списъкът не е променен."));
    // The users window's own rule, so that both refuse the same file.
    const QStringList problems = keys::ListProblems(read.users);
    // Each problem is printed before the import fails, so that a user can correct the whole file
    // in one go.
    for (const QString& problem : problems)
        context.Warn(source + QStringLiteral(": ") + problem);
    if (!problems.isEmpty())
        return context.Fail(
            ExitFileError, QStringLiteral("Списъкът не е променен: %1 в %2.")
                               .arg(platform::CountPhrase(problems.size(), {u"грешен потребител",
                                                                            u"грешни потребители"}),
                                    source));
    // An empty file would otherwise replace the stored list with nothing. The check has to stay
    // before the rows are moved out of `read` below.
    if (read.users.empty())
        return context.Fail(
            ExitFileError,
            QStringLiteral("В %1 няма потребители; списъкът не е променен.").arg(source));
    keys::UsersList users;
    users.SetUsers(std::move(read.users));
    // The saved order is by key number, not the order of the imported file.
    users.SortByKeyNumberAscending();
    const QString list = UsersLstPath(context);
    if (const std::optional<QString> problem = keys::SaveUsersLst(list, users.Users()))
        return context.Fail(ExitFileError, *problem);
    if (context.json)
        context.PrintJson(QJsonObject{{"file", list}, {"users", users.UserCount()}});
    else
        context.Print(
            QStringLiteral("Записани в %1: %2.").arg(list, UsersCount(users.UserCount())));
    return ExitOk;
}

} // namespace

// UsersLstPath and FormatOf look these options up by name, so a renamed option must change there
// too.
QList<QCommandLineOption> UsersOptions() {
    return {
        {"users",
         QStringLiteral("Списъкът за експорт или импорт (по подразбиране Users.lst от папката с "
                        "данни)."),
         QStringLiteral("ФАЙЛ")},
        {"format",
         QStringLiteral("csv (Users.csv: номер;ключ;име, Windows-1251 във файл, UTF-8 на "
                        "стандартния изход) или json; по подразбиране според разширението на "
                        "ФАЙЛ."),
         QStringLiteral("ФОРМАТ")},
    };
}

ExitStatus RunUsers(const CommandContext& context) {
    // The first positional argument is the command name itself, then come the action and the file.
    // "zrt users export" has two and is accepted; "zrt users import" also has two and is refused,
    // so reading standard input takes an explicit "-".
    const QStringList arguments = context.parser.positionalArguments();
    const QString action = arguments.value(1);
    const bool exporting = action == QStringLiteral("export");
    if (!(exporting && arguments.size() <= 3) &&
        !(action == QStringLiteral("import") && arguments.size() == 3))
        return context.Fail(ExitBadCommandLine,
                            QStringLiteral("Употреба: zrt users export [ФАЙЛ] | import ФАЙЛ "
                                           "(zrt users --help)."));
    const QString path = arguments.value(2);
    const std::optional<UsersFormat> format = FormatOf(context, path);
    if (!format)
        return context.Fail(ExitBadCommandLine,
                            QStringLiteral("--format трябва да е csv или json, а е „%1“.")
                                .arg(context.parser.value("format")));
    return exporting ? Export(context, path, *format) : Import(context, path, *format);
}

} // namespace zrt::cli
