// --trace FILE: the communication history as the history window shows it, one line as each is
// written, so that a run that hangs or is killed leaves every line up to that moment. For a
// technician who sends the file to the service company. On a full disk the file keeps its whole
// lines and the run says once, on standard error, that the trace stops there.
#pragma once

#include "platform/CheckedWrite.h"

#include <QMetaObject>
#include <QString>

namespace zrt::link {
class CommHistory;
}

namespace zrt::cli {

class TraceFile {
public:
    TraceFile() = default;
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // Starts writing the history's new lines into `path` (replacing the file). False with
    // `error` when the file cannot be opened.
    bool Open(const QString& path, link::CommHistory& history, QString* error);

private:
    platform::LineAppender file_;
    QMetaObject::Connection appended_;
};

} // namespace zrt::cli
