/*
 * Turns enumerated ports into list entries, and the text of the box back into a port, working on
 * plain values so that the caller carries text and port between the two steps.
 */
#include "app/PortChoice.h"

namespace zrt::app {

QString PortItemText(const platform::PortEntry& entry) {
    const QString description = entry.description.trimmed();
    if (description.isEmpty())
        return entry.portName;
    return entry.portName + QStringLiteral(" (") + description + QStringLiteral(")");
}

QList<PortItem> PortItems(const QList<platform::PortEntry>& ports, const QString& preferred,
                          int* preferredIndex) {
    QList<PortItem> items;
    int found = -1;
    for (const platform::PortEntry& entry : ports) {
        // A path matches its bare name too: "/dev/ttyUSB0" finds the entry "ttyUSB0" instead of
        // joining the list a second time.
        const bool isPreferred =
            !preferred.isEmpty() &&
            (entry.portName == preferred || QStringLiteral("/dev/") + entry.portName == preferred);
        if (isPreferred)
            found = static_cast<int>(items.size());
        items.append({PortItemText(entry), entry.portName});
    }
    if (!preferred.isEmpty() && found < 0) {
        found = static_cast<int>(items.size());
        items.append({preferred, preferred});
    }
    if (preferredIndex)
        *preferredIndex = found >= 0 ? found : (items.isEmpty() ? -1 : 0);
    return items;
}

QString ChosenPort(const QString& editText, const QString& itemText, const QString& itemPort) {
    // An untouched "ttyUSB0 (FT232R USB UART)" gives "ttyUSB0"; one edited character breaks the
    // match and the whole text counts as typed.
    if (!itemText.isEmpty() && editText == itemText)
        return itemPort;
    return editText.trimmed();
}

} // namespace zrt::app
