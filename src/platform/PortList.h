// The serial ports the main window offers: what the system enumerates, in a stable order. A
// port that is not listed (a pseudo-terminal, a by-id link) can still be typed as a name or path.
#pragma once

#include <QList>
#include <QString>

namespace zrt::platform {

struct PortEntry {
    QString portName; // "ttyUSB0": what the list shows and what open() accepts
    QString description;
    QString manufacturer;
};

// Sorts by port name as text, ignoring case.
void SortPorts(QList<PortEntry>& ports);

// The ports present now, sorted.
QList<PortEntry> AvailablePorts();

} // namespace zrt::platform
