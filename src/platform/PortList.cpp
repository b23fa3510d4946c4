/*
 * Copies what Qt enumerates into plain entries and sorts them by name as text, so ttyUSB10
 * precedes ttyUSB2. Names that differ only in case keep their enumeration order.
 */
#include "platform/PortList.h"

#include <QSerialPortInfo>

#include <algorithm>

namespace zrt::platform {

void SortPorts(QList<PortEntry>& ports) {
    std::stable_sort(ports.begin(), ports.end(), [](const PortEntry& a, const PortEntry& b) {
        return a.portName.compare(b.portName, Qt::CaseInsensitive) < 0;
    });
}

QList<PortEntry> AvailablePorts() {
    QList<PortEntry> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append({info.portName(), info.description(), info.manufacturer()});
    SortPorts(ports);
    return ports;
}

} // namespace zrt::platform
