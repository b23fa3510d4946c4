#include "keycopy/KeyFile.h"
#include "keycopy/KeyCopyError.h"

#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace zrt::keycopy {
namespace {

// The cast keeps the low byte, so key values wrap: seed 3 gives 111 at byte 0 and 276, stored as
// 20, at byte 15.
KeyRecord SampleRecord(int seed, std::uint8_t status) {
    KeyRecord record;
    record.status = status;
    for (int j = 0; j < 16; ++j)
        record.key[j] = static_cast<std::uint8_t>(seed * 37 + j * 11);
    return record;
}

MemoryBuffer SampleBuffer() {
    MemoryBuffer buffer;
    buffer.at(1) = SampleRecord(1, 0xA0);
    buffer.at(2) = SampleRecord(2, 0xFF);
    buffer.at(500) = SampleRecord(3, 0x01);
    buffer.at(999) = SampleRecord(4, 0x80);
    buffer.at(7).key.fill(0x55); // free: status 0, never written
    return buffer;
}

std::vector<QByteArray> Lines(const QByteArray& content) {
    std::vector<QByteArray> lines;
    // Splitting at the line feed leaves the carriage return on the lines and an empty piece after
    // the last one, so two header lines and four records give seven entries.
    for (const QByteArray& line : content.split('\n'))
        lines.push_back(line);
    return lines;
}

TEST(KeyFile, ScramblingIsUndoneForEveryByteAndKey) {
    for (int x = 0; x < 256; ++x)
        for (int k = 0; k < 256; ++k)
            ASSERT_EQ(UnscrambleByte(
                          ScrambleByte(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(k)),
                          static_cast<std::uint8_t>(k)),
                      x);
}

TEST(KeyFile, WrittenFileHasTheHeaderAndOneLinePerOccupiedPosition) {
    const QByteArray content = WriteKeyFile(SampleBuffer(), ClockSeededRandomBytes());
    const auto lines = Lines(content);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "V13 Tessan -> File Of Key\r");
    EXPECT_EQ(lines[1], "NomberKey; KeyData\r");
    EXPECT_TRUE(lines[2].startsWith("1;"));
    EXPECT_TRUE(lines[5].startsWith("999;"));
    // Position and semicolon take 4 characters, 20 bytes in hex take 40, and the carriage return
    // takes 1.
    EXPECT_EQ(lines[5].size(), 4 + 40 + 1);
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[4].mid(4, 40), lines[4].mid(4, 40).toUpper());
}

TEST(KeyFile, TwoSavesDifferButLoadTheSameBuffer) {
    const MemoryBuffer original = SampleBuffer();
    const QByteArray first = WriteKeyFile(original, ClockSeededRandomBytes());
    const QByteArray second = WriteKeyFile(original, ClockSeededRandomBytes());
    EXPECT_NE(first, second);

    for (const QByteArray& content : {first, second}) {
        MemoryBuffer loaded;
        ASSERT_TRUE(ReadKeyFile(content, loaded));
        MemoryBuffer expected = original;
        expected.at(7) = KeyRecord{}; // a free position is not saved
        EXPECT_EQ(loaded, expected);
    }
}

TEST(KeyFile, LoadAddsToTheBufferInsteadOfReplacingIt) {
    MemoryBuffer source;
    source.at(3) = SampleRecord(3, 0x11);
    source.at(5) = SampleRecord(5, 0x22);
    MemoryBuffer buffer;
    buffer.at(4) = SampleRecord(4, 0x33);
    // Position 5 is occupied on both sides, so it shows that the file's record wins; position 4 is
    // absent from the file and stays.
    buffer.at(5) = SampleRecord(9, 0x44);
    ASSERT_TRUE(ReadKeyFile(WriteKeyFile(source, ClockSeededRandomBytes()), buffer));
    EXPECT_EQ(buffer.at(3), source.at(3));
    EXPECT_EQ(buffer.at(4), SampleRecord(4, 0x33));
    EXPECT_EQ(buffer.at(5), source.at(5));
    EXPECT_EQ(buffer.UsedPositions(), 3);
}

TEST(KeyFile, AnyChangedCharacterFailsAndEmptiesTheBuffer) {
    // A constant random source makes the file the same at every run.
    const QByteArray content = WriteKeyFile(SampleBuffer(), [] { return std::uint8_t{0x42}; });
    const int lineStart = content.indexOf("500;") + 4;
    for (int i = 0; i < 40; ++i) {
        QByteArray changed = content;
        const char c = changed[lineStart + i];
        // The character moves on to the next hex digit, 9 to A and F to 0, so the line stays well
        // formed and the change has to be caught by its check bytes.
        changed[lineStart + i] = c == 'F' ? '0' : (c == '9' ? 'A' : static_cast<char>(c + 1));
        MemoryBuffer buffer = SampleBuffer();
        EXPECT_FALSE(ReadKeyFile(changed, buffer)) << "character " << i;
        // The records of positions 1 and 2 stand before the damaged line, and they must go as
        // well.
        EXPECT_EQ(buffer.UsedPositions(), 0);
    }
}

TEST(KeyFile, MalformedLinesFail) {
    const QByteArray header = "V13 Tessan -> File Of Key\r\nNomberKey; KeyData\r\n";
    const QByteArray good = WriteKeyFile(SampleBuffer(), ClockSeededRandomBytes());
    const QByteArray data = good.mid(good.indexOf("1;") + 2, 40);
    // In order: a position below 1, one above 999, one digit short, one digit over, a position
    // that is no number, no position, and a digit outside hex.
    const QByteArray cases[] = {
        "0;" + data, "1000;" + data, "1;" + data.left(39),       "1;" + data + "0",
        "x;" + data, data,           "1;" + data.left(39) + "G",
    };
    for (const QByteArray& line : cases) {
        MemoryBuffer buffer = SampleBuffer();
        EXPECT_FALSE(ReadKeyFile(header + line + "\r\n", buffer)) << line.constData();
        EXPECT_EQ(buffer, MemoryBuffer{});
    }
}

TEST(KeyFile, PlainFileIsRecognisedByItsFirstKeyLine) {
    // Status equals key byte 7 and the bytes stand unscrambled; the sum and xor still guard it.
    const QByteArray hex = "00"
                           "A0"
                           "01020304050607A0"
                           "1112131415161718";
    std::uint8_t sum = 0;
    std::uint8_t xorValue = 0;
    for (int i = 0; i < hex.size(); i += 2) {
        const auto byte = static_cast<std::uint8_t>(hex.mid(i, 2).toUInt(nullptr, 16));
        sum = static_cast<std::uint8_t>(sum + byte);
        xorValue ^= byte;
    }
    // The bytes add up to 512, which leaves 00 in the sum, and their xor is 08. Both print as a
    // single digit, so the zero padding is what keeps the line at 40 hex digits.
    const QByteArray line = "12;" + hex +
                            QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() +
                            QByteArray::number(xorValue, 16).rightJustified(2, '0').toUpper();
    MemoryBuffer buffer;
    ASSERT_TRUE(ReadKeyFile("Old key list\r\nNomberKey; KeyData\r\n" + line + "\r\n", buffer));
    EXPECT_EQ(buffer.at(12).status, 0xA0);
    EXPECT_EQ(buffer.at(12).key[0], 0x01);
    EXPECT_EQ(buffer.at(12).key[7], 0xA0);
    EXPECT_EQ(buffer.at(12).key[15], 0x18);

    MemoryBuffer asScrambled;
    // The empty second line is accepted too, and the sum and xor worked out over the stored hex
    // still pass; it is the record that comes out different.
    ASSERT_TRUE(ReadKeyFile(QByteArray(KeyFileHeader) + "\r\n\r\n" + line + "\r\n", asScrambled));
    EXPECT_NE(asScrambled.at(12), buffer.at(12)) << "version 13 always means scrambled";
}

TEST(KeyFile, HeaderOnlyFileChangesNothing) {
    MemoryBuffer buffer = SampleBuffer();
    ASSERT_TRUE(ReadKeyFile(WriteKeyFile(MemoryBuffer{}, ClockSeededRandomBytes()), buffer));
    EXPECT_EQ(buffer, SampleBuffer());
}

class KeyFileOnDisk : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(KeyFileOnDisk, SaveAndLoadRoundTrip) {
    const QString path = PathOf("keys.zrt");
    SaveKeyFile(path, SampleBuffer());
    MemoryBuffer loaded;
    LoadKeyFile(path, loaded);
    EXPECT_EQ(loaded.UsedPositions(), 4);
    EXPECT_EQ(loaded.at(999), SampleBuffer().at(999));
}

TEST_F(KeyFileOnDisk, DamagedFileRaisesTheFileErrorAfterClearing) {
    const QString path = PathOf("bad.zrt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("V13 Tessan -> File Of Key\r\nNomberKey; KeyData\r\n0;00\r\n");
    file.close();
    MemoryBuffer buffer = SampleBuffer();
    try {
        LoadKeyFile(path, buffer);
        FAIL() << "the load must fail";
    } catch (const KeyCopyError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("Грешка във Файла!"));
    }
    EXPECT_EQ(buffer.UsedPositions(), 0);
}

TEST_F(KeyFileOnDisk, MissingFileKeepsTheBufferAndSaysWhy) {
    MemoryBuffer buffer = SampleBuffer();
    try {
        LoadKeyFile(PathOf("none.zrt"), buffer);
        FAIL() << "the load must fail";
    } catch (const KeyCopyError& error) {
        EXPECT_TRUE(error.text().contains(QStringLiteral("none.zrt")));
    }
    EXPECT_EQ(buffer, SampleBuffer());
}

// A save that cannot finish (here: a file-size limit, which holds for root too) leaves the
// previous file whole.
TEST_F(KeyFileOnDisk, FailedSaveLeavesTheOldFileWhole) {
    const QString path = PathOf("keys.zrt");
    MemoryBuffer small;
    small.at(1) = SampleRecord(1, 0xA0);
    SaveKeyFile(path, small);
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();

    MemoryBuffer large;
    // 999 lines of 44 to 46 bytes come to about 45 KB, so writing them must run into the 4096-byte
    // limit.
    for (int p = 1; p <= 999; ++p)
        large.at(p) = SampleRecord(p, 0xA0);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // The default action of SIGXFSZ ends the process; with the signal ignored, the write fails
    // with an error that SaveKeyFile can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Starting from the saved limits keeps the hard limit as it was, so the soft one can be raised
    // again afterwards.
    rlimit limit = saved;
    limit.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limit);
    bool raised = false;
    try {
        SaveKeyFile(path, large);
    } catch (const KeyCopyError&) {
        raised = true;
    }
    // Limit and handler are put back before the assertions, since a failed ASSERT leaves the
    // function at once.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(raised);
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old);
}

} // namespace
} // namespace zrt::keycopy
