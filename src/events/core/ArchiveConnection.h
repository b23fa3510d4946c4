// The archive the program's windows store into and search: the data folder's file until the user
// opens another by its URL, which the next start opens again. Opened when first needed and kept
// open; the URL is kept and remembered only in its display form, so a password typed into a URL
// lives no longer than the opening (a server that wants one finds it in ~/.pgpass next time).
#pragma once

#include "archive/EventArchive.h"
#include "platform/RememberedText.h"

#include <QString>
#include <optional>

namespace zrt::events {

class ArchiveConnection {
public:
    // An archive opened by URL is remembered in the file `path`; before the first opening, the
    // archive remembered there is the one in use.
    void RememberIn(const QString& path);
    // The URL of the archive in use (without a password); the data folder's file by default.
    QString Url() const;
    // Opens the archive in use if it is not open yet. False with `error` set.
    bool Ensure(QString* error);
    // Opens the archive of `url` in place of the one in use; on failure the old one stays.
    bool OpenUrl(const QString& url, QString* error);
    archive::EventArchive& Archive() { return *archive_; }

private:
    QString url_;
    std::optional<platform::RememberedText> remembered_;
    std::unique_ptr<archive::EventArchive> archive_ = std::make_unique<archive::EventArchive>();
};

} // namespace zrt::events
