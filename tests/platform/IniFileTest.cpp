/*
 * Checks an INI file held as a list of lines, so that comments, blank lines and the spelling of
 * names survive edits. Text comes in through FromText or load, is looked up by section and key
 * regardless of case, is changed in place, and goes out through save in a chosen encoding. A save
 * that cannot encode the text must fail before it touches the file on disk.
 */
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zrt::platform;

namespace {

const char* const Sample = "; a comment line\r\n"
                           "[Models]\r\n"
                           "RC0CC0=;a;b;\r\n"
                           "  rc1cc0 = ;x ; y;  \r\n"
                           ";RC2CC0=;commented;\r\n"
                           "\r\n"
                           "[Other]\r\n"
                           "Key=value=with=equals\r\n";

TEST(IniFile, NamesIgnoreCaseValuesRunToTheEndOfTheLine) {
    const IniFile file = IniFile::FromText(Sample);
    EXPECT_EQ(file.value("MODELS", "rc0cc0"), ";a;b;");
    // Blanks around the key and the value are trimmed, while those inside the value stay: "
    // rc1cc0 = ;x ; y;  " reads as ";x ; y;".
    EXPECT_EQ(file.value("models", "RC1CC0"), ";x ; y;");
    // A semicolon makes a comment only at the start of a line, so this key is hidden although
    // values may begin with one.
    EXPECT_FALSE(file.value("Models", "RC2CC0").has_value());
    EXPECT_FALSE(file.value("Missing", "RC0CC0").has_value());
    EXPECT_EQ(file.value("other", "key"), "value=with=equals");
    EXPECT_EQ(file.keys("Models"), QStringList({"RC0CC0", "rc1cc0"}));
    EXPECT_EQ(file.sectionNames(), QStringList({"Models", "Other"}));
}

TEST(IniFile, EraseAndWriteKeepTheOtherSectionsAndComments) {
    IniFile file = IniFile::FromText(Sample);
    // Erasing takes the header and everything up to the next header, including the commented-out
    // key and the blank line. The first setValue then creates the section anew at the end, in the
    // caller's spelling, whereas "KEY" finds the existing line and keeps its spelling "Key".
    file.eraseSection("MODELS");
    file.setValue("MODELS", "RC0CC0", ";new;");
    file.setValue("Other", "KEY", "changed");
    file.setValue("Other", "Second", "2");
    EXPECT_EQ(file.lines(), QStringList({"; a comment line", "[Other]", "Key=changed", "Second=2",
                                         "[MODELS]", "RC0CC0=;new;"}));
}

TEST(IniFile, SectionLinesListEverySectionOfTheNameAndAppendedLinesReadLikeTheFile) {
    IniFile file = IniFile::FromText("[A]\r\nx=1\r\n; note\r\n[B]\r\n[a]\r\nx=2\r\n");
    // [A] and [a] count as two sections of one name and are returned in file order. A comment line
    // is kept as an entry with an empty key.
    const auto sections = file.sectionLines("A");
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[0].size(), 2);
    EXPECT_EQ(sections[0][1].text, "; note");
    EXPECT_TRUE(sections[0][1].key.isEmpty());
    EXPECT_EQ(sections[1][0].value, "2");
    // The line joins the first section of that name, after its note, and is stored with its
    // blanks, though reading trims it to "3". A section that does not exist yet is added at the
    // end.
    file.appendLine("a", " y = 3 ");
    file.appendLine("C", "z=4");
    EXPECT_EQ(file.value("A", "Y"), "3");
    EXPECT_EQ(file.value("C", "z"), "4");
    EXPECT_EQ(file.lines(),
              QStringList({"[A]", "x=1", "; note", " y = 3 ", "[B]", "[a]", "x=2", "[C]", "z=4"}));
}

TEST(IniFile, NewKeysGoBeforeTheBlankLinesThatSeparateSections) {
    IniFile file = IniFile::FromText("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    // The new key goes directly after "x=1", so the blank line still separates the two sections.
    file.setValue("a", "z", "3");
    EXPECT_EQ(file.lines(), QStringList({"[A]", "x=1", "z=3", "", "[B]", "y=2"}));
}

TEST(IniFile, SavesWindows1251WithCrLfAndReadsItBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.ini");
    IniFile file;
    file.setValue("MODELS", "RC0CC0", QStringLiteral(";Модел;Версия;"));
    QString error;
    ASSERT_TRUE(file.save(path, TextEncoding::Windows1251, &error)) << error.toStdString();
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(raw.readAll(), QByteArray("[MODELS]\r\nRC0CC0=;\xCC\xEE\xE4\xE5\xEB;"
                                        "\xC2\xE5\xF0\xF1\xE8\xFF;\r\n"));
    IniFile back;
    // No encoding is passed to load, so it has to recognise the Windows-1251 bytes by itself.
    ASSERT_TRUE(back.load(path, &error));
    EXPECT_EQ(back.value("models", "rc0cc0"), QStringLiteral(";Модел;Версия;"));
}

TEST(IniFile, RefusesToSaveAnUnencodableTextAndLeavesTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.ini");
    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("[KEEP]\r\n");
    existing.close();
    IniFile file;
    file.setValue("S", "K", QStringLiteral("中"));
    QString error;
    EXPECT_FALSE(file.save(path, TextEncoding::Windows1251, &error));
    // The message must contain the character that could not be encoded, so that the user can find
    // it.
    EXPECT_TRUE(error.contains(QStringLiteral("中")));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "[KEEP]\r\n");
    EXPECT_TRUE(file.save(path, TextEncoding::Utf8, &error));
}

TEST(IniFile, AMissingFileIsAnError) {
    IniFile file;
    QString error;
    EXPECT_FALSE(file.load("/nonexistent/zrt/none.ini", &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
