#include "platform/RememberedText.h"

#include "platform/CodePage.h"
#include "platform/RegistryStore.h"
#include "platform/SystemReason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringDecoder>

namespace zrt::platform {

namespace {

// As long as the settings' own save waits for another copy's.
constexpr int LockWaitMs = 10000;

// A settings file is UTF-8 text of sections, values, comments and blank lines. Anything else
// would not come back byte for byte from a save, so it is not written into.
bool IsSettingsText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        return false;
    for (const QString& line : SplitLines(text)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(u'[') && !trimmed.startsWith(u';') &&
            !trimmed.contains(u'='))
            return false;
    }
    return true;
}

} // namespace

RememberedText::RememberedText(QString path, QString section, QString name)
    : path_(std::move(path)), section_(std::move(section)), name_(std::move(name)) {}

QString RememberedText::Read() const {
    RegistryStore store(path_);
    QString error;
    if (!store.load(&error))
        return {};
    return store.readString({section_}, name_).value_or(QString()).trimmed();
}

bool RememberedText::Remember(const QString& text, QString* error) const {
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("Папката %1 не може да бъде създадена.").arg(folder);
        return false;
    }
    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!lock.tryLock(LockWaitMs)) {
        *error = lock.error() == QLockFile::LockFailedError
                     ? QStringLiteral("%1 не е записан: друга програма го записва в момента; "
                                      "опитайте отново.")
                           .arg(path_)
                     : QStringLiteral("%1 не може да бъде заключен за запис.").arg(path_);
        return false;
    }
    QFile existing(path_);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("%1 не може да бъде прочетен: %2")
                         .arg(path_, ReadFailureReason(existing));
            return false;
        }
        if (!IsSettingsText(existing.readAll())) {
            *error = QStringLiteral("%1 не е файл с настройки; не е променен. Посочете друг "
                                    "файл за настройките.")
                         .arg(path_);
            return false;
        }
    }
    RegistryStore store(path_);
    if (!store.load(error))
        return false;
    store.writeString({section_}, name_, text);
    if (store.save(error))
        return true;
    *error = QStringLiteral("%1 не може да бъде записан: %2").arg(path_, *error);
    return false;
}

} // namespace zrt::platform
