#include "settings/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zrt::settings;

namespace {

class DataFolderTest : public ::testing::Test {
protected:
    // Creates parent folders first, since opening a file for writing does not. An existing file is
    // truncated, which lets a test replace seeded content.
    QString make(const QString& relative, const QByteArray& content = {}) {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    QByteArray read(const QString& relative) {
        QFile file(dir.filePath(relative));
        // The marker keeps an absent file distinct from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
};

TEST_F(DataFolderTest, TheOptionThenAPortableCopyThenTheUsersFolder) {
    DataFolderSources sources{
        dir.filePath("option"), dir.filePath("bin"), dir.filePath("user"), {}};
    EXPECT_EQ(ResolveDataFolder(sources), dir.filePath("option"));
    sources.dataDirOption.clear();
    EXPECT_EQ(ResolveDataFolder(sources), dir.filePath("user"));
    // An empty ZRT.ini beside the program is enough to select that folder, so presence counts and
    // not content. The option folder above was accepted without existing on disk.
    make("bin/ZRT.ini");
    EXPECT_EQ(ResolveDataFolder(sources), dir.filePath("bin"));
}

TEST_F(DataFolderTest, SeedingCopiesOnlyWhatIsMissingFromTheFirstSeedThatHasIt) {
    // The search runs per file: the help is taken from installed, the first seed, while ZRT.ini is
    // found in source because installed lacks it.
    make("installed/ZRT Help.pdf", "installed help");
    make("source/ZRT.ini", "source models");
    make("source/ZRT Help.pdf", "source help");
    QString error;
    ASSERT_TRUE(SeedDataFolder(dir.filePath("user/data"),
                               {dir.filePath("installed"), dir.filePath("source")}, &error));
    EXPECT_EQ(read("user/data/ZRT.ini"), "source models");
    EXPECT_EQ(read("user/data/ZRT Help.pdf"), "installed help");

    // A second seeding must leave the user's edited file untouched.
    make("user/data/ZRT.ini", "edited by the user");
    ASSERT_TRUE(SeedDataFolder(dir.filePath("user/data"), {dir.filePath("source")}, &error));
    EXPECT_EQ(read("user/data/ZRT.ini"), "edited by the user");
}

TEST_F(DataFolderTest, ABuildTreeSeedsFromTheShippedModelsDatabase) {
    QString error;
    const QString folder = PrepareDataFolder(dir.filePath("fresh"), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(folder, dir.filePath("fresh"));
    EXPECT_EQ(ProgramFolder(), folder);
    EXPECT_EQ(ProgramFile("Users.lst"), dir.filePath("fresh/Users.lst"));
    // The file is read in binary mode, so the CRLF line ending is compared as stored.
    EXPECT_TRUE(read("fresh/ZRT.ini").startsWith("[KEYS SCHEME]\r\n"));
}

TEST(SettingsFile, TheOptionOrTheUsersConfigurationFolder) {
    EXPECT_EQ(SettingsFilePath("/tmp/x/zrt.ini"), "/tmp/x/zrt.ini");
    EXPECT_TRUE(SettingsFilePath("").endsWith("/Vorn/ZRT/settings.ini"));
}

} // namespace
