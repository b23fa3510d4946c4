/*
 * Checks a store that keeps a tree of registry-like keys and string values in an INI file. A key
 * is addressed by a list of names, and writeString and deleteKey work on the store in memory until
 * save writes the file. Most tests therefore save with one store and read back through a second
 * one, which proves that the content went through the file.
 */
#include "platform/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zrt::platform;

namespace {

// KeyPath splits the backslash path into a list of names, so tests can append further names that
// contain slashes themselves.
const QStringList Root = RegistryStore::KeyPath("\\Software\\Vorn\\ZRT\\3.0");

class RegistryStoreTest : public ::testing::Test {
protected:
    // Loads a new store from the path, so nothing held in memory by an earlier store can hide a
    // value lost in the file.
    RegistryStore reopened() {
        RegistryStore store(path);
        QString error;
        EXPECT_TRUE(store.load(&error)) << error.toStdString();
        return store;
    }

    QTemporaryDir dir;
    // The initialiser uses dir, which must stay declared above it. The "config" folder is absent
    // at first, so save has to create it.
    QString path = dir.filePath("config/settings.ini");
};

TEST_F(RegistryStoreTest, AMissingFileIsAnEmptyStore) {
    const RegistryStore store = reopened();
    EXPECT_FALSE(store.readString(Root, "x").has_value());
    EXPECT_TRUE(store.subkeys(Root).isEmpty());
}

TEST_F(RegistryStoreTest, AnyNameRoundTripsAsOneKey) {
    // These names contain characters that could break a section header or a path: separators,
    // brackets, equals signs, semicolons and outer blanks. "008:%41" must not come back as
    // "008:A", so a percent sign in a name may not be taken for an escape.
    const QStringList names{"000:Default Profile",
                            "001:a/b",
                            "002:a\\b",
                            "003: blanks ",
                            "004:[x]=y;z",
                            "005:100%",
                            "006:Профил",
                            "007:;",
                            "008:%41",
                            QStringLiteral("009:\u3000wide\u3000")};
    RegistryStore store(path);
    for (const QString& name : names)
        store.writeString(Root + QStringList{"Profils Settings", name}, "ProfileName", name);
    QString error;
    ASSERT_TRUE(store.save(&error)) << error.toStdString();

    const RegistryStore back = reopened();
    // The subkeys must come back in the order they were written, each slash or backslash staying
    // inside its one name.
    EXPECT_EQ(back.subkeys(Root + QStringList{"Profils Settings"}), names);
    for (const QString& name : names)
        EXPECT_EQ(back.readString(Root + QStringList{"Profils Settings", name}, "ProfileName"),
                  name);
    EXPECT_EQ(back.subkeys(Root), QStringList({"Profils Settings"}));
}

TEST_F(RegistryStoreTest, ValuesKeepLineBreaksAndBlanksAndNamesIgnoreCase) {
    RegistryStore store(path);
    store.writeString(Root, "Text", " two\r\nlines ");
    // An empty value must come back as present but empty, unlike a missing one, which has no value
    // at all.
    store.writeString(Root, "Empty", "");
    store.writeString(Root, "Path", "a/b\\c=d;[e]%41");
    QString error;
    ASSERT_TRUE(store.save(&error));
    const RegistryStore back = reopened();
    EXPECT_EQ(back.readString(RegistryStore::KeyPath("\\software\\VORN\\zrt\\3.0"), "text"),
              " two\r\nlines ");
    EXPECT_EQ(back.readString(Root, "Empty"), "");
    EXPECT_EQ(back.readString(Root, "Path"), "a/b\\c=d;[e]%41");
}

TEST_F(RegistryStoreTest, DeleteKeyRemovesEverythingBelowIt) {
    RegistryStore store(path);
    store.writeString(Root + QStringList{"A"}, "v", "1");
    store.writeString(Root + QStringList{"A", "B"}, "v", "2");
    store.writeString(Root + QStringList{"AB"}, "v", "3");
    // The lower-case "a" matches "A" and takes "A\B" with it. "AB" merely shares the first letter
    // and must stay, so whole names are compared and not text prefixes.
    store.deleteKey(Root + QStringList{"a"});
    EXPECT_FALSE(store.readString(Root + QStringList{"A", "B"}, "v").has_value());
    EXPECT_EQ(store.readString(Root + QStringList{"AB"}, "v"), "3");
    EXPECT_EQ(store.subkeys(Root), QStringList({"AB"}));
}

TEST_F(RegistryStoreTest, AFailedSaveSaysWhy) {
    // A folder at the file's own path makes the save fail for every user, root included, and it
    // must still be there afterwards.
    ASSERT_TRUE(QDir().mkpath(path));
    RegistryStore store(path);
    store.writeString(Root, "v", "new");
    QString error;
    EXPECT_FALSE(store.save(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(path).isDir());
}

} // namespace
