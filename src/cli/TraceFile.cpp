/*
 * Copies each line added to a CommHistory into a file, through a signal connection that lasts as
 * long as the object.
 */
#include "TraceFile.h"

#include "CommHistory.h"

namespace zrt::cli {

// The connected lambda uses this object's file_, so the connection must be cut before the members
// go.
TraceFile::~TraceFile() {
    QObject::disconnect(appended_);
}

bool TraceFile::Open(const QString& path, link::CommHistory& history, QString* error) {
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        *error = QStringLiteral("Файлът за --trace %1 не може да се отвори: %2")
                     .arg(path, file_.errorString());
        return false;
    }
    // The newest line is the one at Count() - 1.
    appended_ = QObject::connect(&history, &link::CommHistory::Appended, [this, &history] {
        file_.write((history.Line(history.Count() - 1) + u'\n').toUtf8());
    });
    return true;
}

} // namespace zrt::cli
