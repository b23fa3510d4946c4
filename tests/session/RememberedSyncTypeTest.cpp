// The sync type remembered per port in the file of the last port: one port under its two
// spellings, "Auto" and foreign words as nothing, and every other key of the file kept.
#include "session/RememberedSyncType.h"
#include "link/core/SyncType.h"
#include "platform/LastPort.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zrt::session {
namespace {

constexpr int Net = static_cast<int>(link::SyncType::Net);
constexpr int RFID = static_cast<int>(link::SyncType::RFID);
constexpr int Auto = static_cast<int>(link::SyncType::Auto);

TEST(RememberedSyncType, KeepsOneTypePerPortBesideTheLastPort) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("last-port.ini"));
    QString error;
    ASSERT_TRUE(platform::LastPort(path).Remember(QStringLiteral("ttyUSB1"), &error));
    const RememberedSyncType remembered(path);
    EXPECT_FALSE(remembered.Read(QStringLiteral("ttyUSB0")));

    ASSERT_TRUE(remembered.Remember(QStringLiteral("ttyUSB0"), RFID, &error))
        << error.toStdString();
    ASSERT_TRUE(
        remembered.Remember(QStringLiteral("/dev/serial/by-id/usb-FTDI-if00"), Net, &error));
    EXPECT_EQ(remembered.Read(QStringLiteral("/dev/ttyUSB0")), RFID);
    EXPECT_EQ(remembered.Read(QStringLiteral("/dev/serial/by-id/usb-FTDI-if00")), Net);
    EXPECT_EQ(platform::LastPort(path).Read(), QStringLiteral("ttyUSB1"));

    // An undecided detection leaves Auto: the next start detects.
    ASSERT_TRUE(remembered.Remember(QStringLiteral("ttyUSB0"), Auto, &error));
    EXPECT_FALSE(remembered.Read(QStringLiteral("ttyUSB0")));
    EXPECT_EQ(remembered.Read(QStringLiteral("/dev/serial/by-id/usb-FTDI-if00")), Net);
}

TEST(RememberedSyncType, AFileThatIsNoSettingsFileIsLeftAsItIs) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("last-port.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a settings file\n");
    file.close();
    QString error;
    EXPECT_FALSE(RememberedSyncType(path).Remember(QStringLiteral("ttyUSB0"), Net, &error));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a settings file\n"));
}

TEST(RememberedSyncType, NamesOfTheSettingsInAnyCase) {
    const struct {
        const char* name;
        std::optional<int> syncIndex;
    } cases[] = {{"net", Net},   {"IButton", 1}, {"RFID", RFID}, {"auto", Auto},
                 {"IButon", {}}, {"", {}},       {"0", {}}};
    for (const auto& c : cases)
        EXPECT_EQ(SyncIndexNamed(QString::fromLatin1(c.name)), c.syncIndex) << c.name;
}

} // namespace
} // namespace zrt::session
