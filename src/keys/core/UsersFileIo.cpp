/*
 * Connects the users file formats to the disk, turning failures into messages that name the file.
 * Saving encodes the whole list before the target is touched; loading reads all the bytes before
 * decoding them.
 */
#include "keys/core/UsersFileIo.h"

#include "platform/CheckedWrite.h"
#include "platform/SystemReason.h"

#include <QFile>
#include <QFileInfo>

namespace zrt::keys {

namespace {

QString NotSavedMessage(const QString& path, const QString& reason) {
    return QStringLiteral("Файлът „") + path + QStringLiteral("“ не е записан: ") + reason +
           QStringLiteral(" Ако файлът е съществувал, той е останал непроменен.");
}

QString NotReadMessage(const QString& path, const QString& reason) {
    return QStringLiteral("Файлът „") + path + QStringLiteral("“ не може да бъде прочетен: ") +
           reason;
}

// An encoding problem must be returned before ReplaceFile, or the empty bytes that come with it
// would replace a good file.
std::optional<QString> WriteWhole(const QString& path, const UsersBytes& content) {
    if (!content.problem.isEmpty())
        return NotSavedMessage(path, content.problem);
    if (const auto failure = platform::ReplaceFile(path, content.bytes))
        return NotSavedMessage(path, failure->Reason() + QLatin1Char('.'));
    return std::nullopt;
}

// `problem` must not be null and is set only when opening fails. An empty file gives empty bytes,
// not nullopt, and the decoder decides what that means.
std::optional<QByteArray> ReadWhole(const QString& path, QString* problem) {
    QFile file(path);
    // Opened without the Text flag, so CR LF reaches the decoders unchanged.
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = NotReadMessage(path, platform::ReadFailureReason(file));
        return std::nullopt;
    }
    return file.readAll();
}

} // namespace

UsersRead LoadUsersLst(const QString& path) {
    // A missing file gets its own message here; in ImportUsersCsv it is reported as a file that
    // could not be opened.
    if (!QFileInfo::exists(path))
        return {{}, QStringLiteral("Нямате Създаден Фаил с Потребителите!")};
    QString problem;
    const std::optional<QByteArray> bytes = ReadWhole(path, &problem);
    if (!bytes)
        return {{}, problem};
    // The result may hold both users and a problem, when a later line is damaged.
    return DecodeUsersLst(*bytes);
}

std::optional<QString> SaveUsersLst(const QString& path, const UserRows& users) {
    return WriteWhole(path, EncodeUsersLst(users));
}

std::optional<QString> ExportUsersCsv(const QString& path, const UserRows& users) {
    return WriteWhole(path, EncodeUsersCsv(users));
}

UsersRead ImportUsersCsv(const QString& path) {
    QString problem;
    const std::optional<QByteArray> bytes = ReadWhole(path, &problem);
    if (!bytes)
        return {{}, problem};
    return DecodeUsersCsv(*bytes);
}

} // namespace zrt::keys
