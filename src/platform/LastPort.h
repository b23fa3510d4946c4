// The serial port a program used last, so that the next start offers it again. It lives in a
// small file of its own: remembering a port never saves the profiles or other settings with it,
// and saving those never forgets the port.
#pragma once

#include "PortList.h"

#include <QList>
#include <QString>

namespace zrt::platform {

class LastPort {
public:
    explicit LastPort(QString path);

    const QString& path() const { return path_; }

    // The port remembered; empty when there is none or the file cannot be read.
    QString Read() const;
    // Remembers `port` (a name from the list or a path); false with `error` set when the file
    // cannot be written.
    bool Remember(const QString& port, QString* error) const;

private:
    QString path_;
};

// The port to select at start: the one the command line names; else the remembered one while it
// is still there (listed now, or a device path that exists); else none (empty), so that the
// list's first port is taken.
QString PortAtStart(const QString& commandLinePort, const QString& remembered,
                    const QList<PortEntry>& ports);

} // namespace zrt::platform
