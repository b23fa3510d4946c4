/*
 * Checks how the last used serial port is remembered and which port a program starts with.
 * Remember writes the name to a small file of its own and Read returns it, or an empty string when
 * there is no file. PortAtStart then weighs the command line, the remembered name and the ports
 * now listed.
 */
#include "platform/LastPort.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zrt::platform;

TEST(LastPort, ComesBackFromItsOwnFileAndNothingElseIsWritten) {
    QTemporaryDir folder;
    // The "config" folder does not exist yet, so Remember has to create it.
    const LastPort port(folder.filePath("config/last-port.ini"));
    EXPECT_EQ(port.Read(), QString()) << "no file yet";
    QString error;
    // Brackets and blanks have a meaning in INI files, so this name shows that the value comes
    // back unchanged.
    ASSERT_TRUE(port.Remember(QStringLiteral("/dev/serial/by-id/usb-FTDI [A] 1"), &error))
        << error.toStdString();
    EXPECT_EQ(LastPort(port.path()).Read(), QStringLiteral("/dev/serial/by-id/usb-FTDI [A] 1"));
    ASSERT_TRUE(port.Remember(QStringLiteral("ttyUSB1"), &error));
    EXPECT_EQ(port.Read(), QStringLiteral("ttyUSB1"));
    EXPECT_EQ(QDir(folder.filePath("config")).entryList(QDir::Files), QStringList{"last-port.ini"});
}

TEST(LastPort, AFileThatCannotBeWrittenSaysSo) {
    QTemporaryDir folder;
    // A plain file stands where the folder would have to be, which makes writing impossible
    // whatever rights the user has.
    QFile blocker(folder.filePath("taken"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_FALSE(LastPort(folder.filePath("taken/last-port.ini")).Remember("ttyS0", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(LastPort, TheStartTakesTheCommandLineThenAPortStillThere) {
    QTemporaryDir folder;
    const QString pty = folder.filePath("ttyUSB0");
    // An ordinary file is enough to play the device, since the choice depends on the path
    // existing.
    QFile device(pty);
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    device.close();
    const QList<PortEntry> listed{{"ttyS0", {}, {}}, {"ttyUSB1", "FT232R", {}}};
    const struct {
        const char* commandLine;
        QString remembered;
        QString expected;
    } cases[] = {
        {"ttyS0", "ttyUSB1", "ttyS0"},               // the command line wins
        {"/dev/ttyACM9", "ttyUSB1", "/dev/ttyACM9"}, // even a port not there
        {"", "ttyUSB1", "ttyUSB1"},                  // listed by name
        {"", "/dev/ttyUSB1", "/dev/ttyUSB1"},        // listed, by its path
        {"", pty, pty},                              // a path that is there
        {"", folder.filePath("ttyUSB9"), ""},        // a path that is gone
        {"", "ttyUSB7", ""},                         // a name no longer listed
        {"", "", ""},                                // nothing remembered
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortAtStart(QString::fromUtf8(c.commandLine), c.remembered, listed), c.expected)
            << c.commandLine << " / " << c.remembered.toStdString();
}
