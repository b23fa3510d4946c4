/*
 * Checks the conversion between QString and the bytes of text files: encoding to Windows-1251,
 * decoding by content alone, and joining and splitting lines. DecodeText gets no hint of the
 * encoding, so the same text must come back from Windows-1251, from UTF-8 and from UTF-8 with a
 * byte order mark.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

using namespace zrt::platform;

namespace {

const QString Cyrillic = QStringLiteral("Профилактика №5");

TEST(CodePage, ReadsWindows1251AndUtf8) {
    const QByteArray windows = *EncodeWindows1251(Cyrillic);
    // Windows-1251 uses one byte per character, so 15 characters give 15 bytes, the first being
    // 0xCF for "П".
    EXPECT_EQ(windows.size(), Cyrillic.size());
    EXPECT_EQ(static_cast<unsigned char>(windows.at(0)), 0xCF);
    EXPECT_EQ(DecodeText(windows), Cyrillic);
    EXPECT_EQ(DecodeText(Cyrillic.toUtf8()), Cyrillic);
    EXPECT_EQ(DecodeText(QByteArray("\xEF\xBB\xBF") + Cyrillic.toUtf8()), Cyrillic);
    EXPECT_EQ(DecodeText("plain ;ascii;"), "plain ;ascii;");
}

TEST(CodePage, Windows1251BytesThatHappenToBeValidUtf8PairsAreRare) {
    // "Аб" in Windows-1251 is C0 E1: not valid UTF-8, so it is read as Windows-1251.
    EXPECT_EQ(DecodeText(QByteArray("\xC0\xE1")), QStringLiteral("Аб"));
}

TEST(CodePage, RefusesWhatWindows1251CannotHold) {
    const QString text = QStringLiteral("Ключ 中 € 中 😀");
    EXPECT_FALSE(EncodeWindows1251(text).has_value());
    // The euro sign exists in Windows-1251 and is not reported. The repeated "中" is listed once,
    // and the emoji, two UTF-16 units in a QString, comes back whole.
    EXPECT_EQ(CharactersOutside1251(text), QStringLiteral("中😀"));
    EXPECT_TRUE(CharactersOutside1251(QStringLiteral("Ключ € №")).isEmpty());
}

TEST(CodePage, LinesEndWithCrLfAndAnyLineEndSplits) {
    EXPECT_EQ(JoinCrLf({"a", "b"}), "a\r\nb\r\n");
    // CR LF counts as one line end, and the final one opens no extra empty line.
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd\r\n"), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n\r\nb"), QStringList({"a", "", "b"}));
}

} // namespace
