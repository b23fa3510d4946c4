/*
 * Opens the archive on first need, at the chosen address or the default one, and lets OpenUrl
 * replace it.
 */
#include "ArchiveConnection.h"

#include "ArchiveLocation.h"

namespace zrt::events {

QString ArchiveConnection::Url() const {
    return url_.isEmpty() ? archive::DefaultArchiveUrl() : url_;
}

bool ArchiveConnection::Ensure(QString* error) {
    return archive_->IsOpen() || archive_->Open(Url(), error);
}

bool ArchiveConnection::OpenUrl(const QString& url, QString* error) {
    // Opened separately first, so a failure leaves the current archive and address unchanged.
    auto opened = std::make_unique<archive::EventArchive>();
    if (!opened->Open(url.trimmed(), error))
        return false;
    archive_ = std::move(opened);
    url_ = archive_->DisplayUrl();
    return true;
}

} // namespace zrt::events
