#include "app/PortChoice.h"

#include <gtest/gtest.h>

namespace zrt::app {
namespace {

const QList<platform::PortEntry> Ports{
    {"ttyACM0", "", ""}, {"ttyS0", "", ""}, {"ttyUSB0", "FT232R USB UART", "FTDI"}};

TEST(PortChoiceTest, UsbAdaptersShowTheirDescription) {
    EXPECT_EQ(PortItemText(Ports[2]), "ttyUSB0 (FT232R USB UART)");
    EXPECT_EQ(PortItemText(Ports[1]), "ttyS0");
    EXPECT_EQ(PortItemText({"ttyS1", "   ", ""}), "ttyS1");
}

TEST(PortChoiceTest, APortFromTheCommandLineJoinsTheListAndIsSelected) {
    int selected = -2;
    QList<PortItem> items = PortItems(Ports, {}, &selected);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(items[2].port, "ttyUSB0");

    items = PortItems(Ports, "/dev/pts/3", &selected);
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(selected, 3);
    EXPECT_EQ(items[3].text, "/dev/pts/3");
    EXPECT_EQ(items[3].port, "/dev/pts/3");

    // A listed port is selected where it is, by name or by its path.
    for (const char* preferred : {"ttyUSB0", "/dev/ttyUSB0"}) {
        items = PortItems(Ports, preferred, &selected);
        EXPECT_EQ(items.size(), 3) << preferred;
        EXPECT_EQ(selected, 2) << preferred;
    }

    items = PortItems({}, {}, &selected);
    EXPECT_TRUE(items.isEmpty());
    EXPECT_EQ(selected, -1);
}

TEST(PortChoiceTest, TypedTextIsThePortItself) {
    EXPECT_EQ(ChosenPort("ttyUSB0 (FT232R USB UART)", "ttyUSB0 (FT232R USB UART)", "ttyUSB0"),
              "ttyUSB0");
    EXPECT_EQ(ChosenPort(" /dev/ttyUSB1 ", "ttyUSB0 (FT232R USB UART)", "ttyUSB0"), "/dev/ttyUSB1");
    EXPECT_EQ(ChosenPort("", "", ""), "");
}

} // namespace
} // namespace zrt::app
