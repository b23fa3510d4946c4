// The serial port a program used last, so that the next start offers it again, in a file of its
// own.
#pragma once

#include "platform/PortList.h"
#include "platform/RememberedText.h"

#include <QList>
#include <QString>

namespace zrt::platform {

class LastPort {
public:
    explicit LastPort(QString path);

    const QString& path() const { return port_.path(); }

    // The port remembered; empty when there is none or the file cannot be read.
    QString Read() const { return port_.Read(); }
    // Remembers `port` (a name from the list or a path); false with `error` set when the file
    // cannot be written.
    bool Remember(const QString& port, QString* error) const { return port_.Remember(port, error); }

private:
    RememberedText port_;
};

// The port to select at start: the one the command line names; else the remembered one while it
// is still there (listed now, or a device path that exists); else none (empty), so that the
// list's first port is taken.
QString PortAtStart(const QString& commandLinePort, const QString& remembered,
                    const QList<PortEntry>& ports);

// The file of the last port, beside the settings file `settingsFile`: what a program remembers of
// its ports (the last one, the line type found on each) lives there.
QString LastPortFileBeside(const QString& settingsFile);

} // namespace zrt::platform
