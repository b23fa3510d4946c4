#include "platform/SystemReason.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace zrt::platform {

QString SystemReasonText(int errnoValue) {
    switch (errnoValue) {
    case ENOSPC:
        return QStringLiteral("няма свободно място на диска; освободете място и опитайте отново");
    case EDQUOT:
        return QStringLiteral("квотата ви на диска е изчерпана; освободете място и опитайте "
                              "отново");
    case EFBIG:
        return QStringLiteral("файлът стана по-голям от допустимото за системата");
    case EACCES:
    case EPERM:
        return QStringLiteral("нямате права за запис в тази папка или този файл");
    case EROFS:
        return QStringLiteral("дискът е само за четене");
    case ENOENT:
        return QStringLiteral("папката не съществува");
    case EBUSY:
        return QStringLiteral("файлът или устройството се използва от друга програма");
    case EEXIST:
        return QStringLiteral("вече има файл с това име");
    case ENAMETOOLONG:
        return QStringLiteral("името на файла е твърде дълго");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("отворени са твърде много файлове; затворете други програми и "
                              "опитайте отново");
    case ENODEV:
    case ENXIO:
        return QStringLiteral("устройството не е свързано");
    case ETIMEDOUT:
        return QStringLiteral("времето за изчакване изтече");
    case ENOTDIR:
        return QStringLiteral("част от пътя не е папка");
    case EISDIR:
        return QStringLiteral("на това място има папка, а не файл");
    case EIO:
        return QStringLiteral("входно-изходна грешка на диска; проверете диска");
    case 0:
        return QStringLiteral("неизвестна причина");
    default:
        return QString::fromLocal8Bit(std::strerror(errnoValue));
    }
}

QString ReadFailureReason(const QFile& file) {
    const QFileInfo info(file.fileName());
    if (!info.exists())
        return QStringLiteral("файлът не съществува; проверете името и папката");
    if (info.isDir())
        return SystemReasonText(EISDIR);
    if (!info.isReadable())
        return QStringLiteral("нямате права за четене на този файл");
    if (file.error() == QFileDevice::ReadError)
        return SystemReasonText(EIO);
    return file.errorString();
}

QString WriteFailureText(const QString& path, int errnoValue) {
    return QStringLiteral("%1 не може да бъде записан: %2").arg(path, SystemReasonText(errnoValue));
}

} // namespace zrt::platform
