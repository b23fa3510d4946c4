// The port list of the main window as data: how an enumerated port is shown, which port a
// chosen or typed entry means, and how a port from the command line joins the list.
#pragma once

#include "platform/PortList.h"

#include <QList>
#include <QString>

namespace zrt::app {

// One entry of the port list: what it shows and the name or path that opens it.
struct PortItem {
    QString text;
    QString port;
};

// "ttyUSB0 (FT232R USB UART)" for a port with a description, the bare name otherwise.
QString PortItemText(const platform::PortEntry& entry);

// The list's items: the enumerated ports in their order, then `preferred` (a name or path from
// the command line) unless it is one of them. Returns the index of `preferred` in the list, or 0
// when there is none (-1 for an empty list).
QList<PortItem> PortItems(const QList<platform::PortEntry>& ports, const QString& preferred,
                          int* preferredIndex);

// The port the user means: the item's port when the text is still the chosen item's text, else
// the typed text itself (a name or a path), trimmed.
QString ChosenPort(const QString& editText, const QString& itemText, const QString& itemPort);

} // namespace zrt::app
