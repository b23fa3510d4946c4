/*
 * Holds the one archive in use, opened when Ensure or OpenUrl asks for it, with a URL that falls
 * back to the default while none is set.
 */
#include "events/core/ArchiveConnection.h"

#include "archive/ArchiveLocation.h"
#include "dialogs/core/Dialogs.h"

namespace zrt::events {

void ArchiveConnection::RememberIn(const QString& path) {
    remembered_.emplace(path, QStringLiteral("Archive"), QStringLiteral("Url"));
    const QString url = remembered_->Read();
    if (!url.isEmpty() && !archive_->IsOpen())
        url_ = url;
}

QString ArchiveConnection::Url() const {
    return url_.isEmpty() ? archive::DefaultArchiveUrl() : url_;
}

bool ArchiveConnection::Ensure(QString* error) {
    return archive_->IsOpen() || archive_->Open(Url(), error);
}

bool ArchiveConnection::OpenUrl(const QString& url, QString* error) {
    // The new archive is opened apart and swapped in only on success. References taken earlier
    // from Archive() are dead after the swap.
    auto opened = std::make_unique<archive::EventArchive>();
    if (!opened->Open(url.trimmed(), error))
        return false;
    archive_ = std::move(opened);
    url_ = archive_->DisplayUrl();
    QString notKept;
    // A URL that could not be remembered is only reported, as the archive itself is open.
    if (remembered_ && !remembered_->Remember(url_, &notKept))
        dialogs::dialogs().Problem(notKept);
    return true;
}

} // namespace zrt::events
