/*
 * Copies each new line of the communication history to a file as it appears, through a connection
 * to the history's Appended signal that lasts as long as the TraceFile.
 */
#include "cli/TraceFile.h"

#include "link/core/CommHistory.h"

#include <cstdio>

namespace zrt::cli {

TraceFile::~TraceFile() {
    // The slot captures `this`, so the connection must end before file_ is destroyed. After a
    // failed Open there is no connection, and disconnecting does nothing.
    QObject::disconnect(appended_);
}

bool TraceFile::Open(const QString& path, link::CommHistory& history, QString* error) {
    if (!file_.Open(path, platform::LineAppender::Start::Truncate)) {
        *error = QStringLiteral("Файлът за --trace ") + file_.Failure()->Text();
        return false;
    }
    appended_ = QObject::connect(&history, &link::CommHistory::Appended, [this, &history] {
        if (!file_.IsOpen())
            return;
        // Takes the newest line, so Appended has to come after the line is stored.
        if (!file_.Append((history.Line(history.Count() - 1) + u'\n').toUtf8()))
            std::fputs(
                qPrintable(QStringLiteral("zrt: файлът за --trace ") + file_.Failure()->Text() +
                           QStringLiteral("; следващите редове на историята не са в него.\n")),
                stderr);
    });
    return true;
}

} // namespace zrt::cli
