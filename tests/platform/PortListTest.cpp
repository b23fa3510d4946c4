/*
 * Checks that SortPorts orders the entries by name, ignoring case and comparing character by
 * character, so "ttyS10" comes before "ttys2", and that each description moves with its name.
 */
#include "platform/PortList.h"

#include <gtest/gtest.h>

using namespace zrt::platform;

TEST(PortList, SortsByNameIgnoringCase) {
    QList<PortEntry> ports{{"ttyUSB1", {}, {}}, {"ttyACM0", {}, {}},     {"TTYS0", {}, {}},
                           {"ttyS10", {}, {}},  {"ttys2", "second", {}}, {"ttyUSB0", {}, {}}};
    SortPorts(ports);
    QStringList names;
    for (const PortEntry& port : ports)
        names << port.portName;
    EXPECT_EQ(names, (QStringList{"ttyACM0", "TTYS0", "ttyS10", "ttys2", "ttyUSB0", "ttyUSB1"}));
    EXPECT_EQ(ports[3].description, "second");
}
