#include "keycopy/KeyLayout.h"
#include "keycopy/KeyCopyError.h"

#include "RaisedText.h"

#include <gtest/gtest.h>

namespace zrt::keycopy {
namespace {

using testing::RaisedText;

const QString Accepted;
const QString BufferStart = QStringLiteral("Невалиден стартов номет от буферната памет!!");
const QString BufferCount = QStringLiteral("Брой Ключове (надвишава буферната памет)!!");
const QString SystemStart = QStringLiteral("Невалиден стартов номет в заключващата система!!");
const QString SystemCount =
    QStringLiteral("Брой Ключове (надвишава макс. брой ключове в заключващата система)!!");

TEST(KeyLayout, TransferLimits) {
    struct Case {
        // a is the first key in the lock system, p the first buffer position and c the number of
        // keys.
        QString a, p, c;
        std::optional<int> capacityCode; // Kelvo; nothing: only the buffer checks
        QString outcome;
    };
    // A run ends at start plus count minus 1: 999 with 1 key ends at 999 and passes, with 2 it
    // ends at 1000. Under code 3, 100 with 29 keys ends at 128 and passes, with 30 at 129. A count
    // of zero or less is accepted, but the starts are still checked. 2147483647 is the largest
    // int, so adding a start to it would overflow.
    const Case cases[] = {
        {"1", "999", "1", {}, Accepted},
        {"1", "999", "2", {}, BufferCount},
        {"1", "1000", "0", {}, BufferStart},
        {"1", "0", "1", {}, BufferStart},
        {"1", "-3", "1", {}, BufferStart},
        {"0", "1", "1", {}, SystemStart},
        {"1", "1", "999", {}, Accepted},
        {"1", "1", "1000", {}, BufferCount},
        {"1", "1", "0", {}, Accepted},
        {"1", "1", "-5", {}, Accepted},
        {"1", "1", "2147483647", {}, BufferCount},
        {"100", "1", "29", 3, Accepted},
        {"100", "1", "30", 3, SystemCount},
        {"128", "1", "1", 3, Accepted},
        {"129", "1", "0", 3, SystemStart},
        {"1", "1", "999", 6, Accepted},
        {"1", "1", "1", 7, SystemStart},
        {"17", "1", "1", 0, SystemStart},
    };
    for (const Case& c : cases) {
        const QString outcome = RaisedText([&] {
            const TransferRun run = ParseTransferRun(c.a, c.p, c.c);
            // Code 7 has no capacity and becomes 0 here, so even start 1 is refused.
            if (c.capacityCode)
                CheckCapacity(
                    run, CapacityFromCode(static_cast<std::uint8_t>(*c.capacityCode)).value_or(0));
        });
        EXPECT_EQ(outcome, c.outcome) << "A " << c.a.toStdString() << " P " << c.p.toStdString()
                                      << " C " << c.c.toStdString();
    }
}

TEST(KeyLayout, FieldsThatAreNotDecimalNumbersAreRefusedByName) {
    // An empty field, a hex number and a value too large for int are refused like plain letters;
    // the blanks around 5 further down are not.
    for (const auto& [a, p, c, field] :
         {std::tuple{"1", "abc", "1", "буферната памет"},
          std::tuple{"x1", "1", "1", "заключващата"}, std::tuple{"1", "1", "", "Брой ключове"},
          std::tuple{"1", "1", "0x10", "Брой ключове"},
          std::tuple{"1", "1", "99999999999", "Брой ключове"}}) {
        const QString outcome = RaisedText([&] { ParseTransferRun(a, p, c); });
        EXPECT_TRUE(outcome.contains(QString::fromUtf8(field))) << outcome.toStdString();
    }
    EXPECT_EQ(RaisedText([] { ParseTransferRun(" 5 ", "2", "3"); }), Accepted);
}

TEST(KeyLayout, TenduRunsStayInsideTheKeyMemory) {
    EXPECT_EQ(RaisedText([] {
                  CheckKeyMemoryRange({4096, 1, 1}, InterfaceType::Tendu);
              }),
              Accepted);
    EXPECT_EQ(RaisedText([] {
                  CheckKeyMemoryRange({4097, 1, 1}, InterfaceType::Tendu);
              }),
              SystemStart);
    EXPECT_EQ(RaisedText([] {
                  CheckKeyMemoryRange({4000, 1, 200}, InterfaceType::Tendu);
              }),
              SystemCount);
}

TEST(KeyLayout, KeyAddressesAndStatusBytes) {
    // Tendu keys lie 16 bytes apart, Kelvo and Rasmi keys 8, and a word takes 2 bytes: Tendu key
    // 3, word 7 is 2 * 16 + 14 = 0x2E.
    EXPECT_EQ(KeyWordAddress(InterfaceType::Kelvo, 3, 0), 0x10);
    EXPECT_EQ(KeyWordAddress(InterfaceType::Rasmi, 3, 3), 0x16);
    EXPECT_EQ(KeyWordAddress(InterfaceType::Tendu, 3, 0), 0x20);
    EXPECT_EQ(KeyWordAddress(InterfaceType::Tendu, 3, 7), 0x2E);
    EXPECT_EQ(StatusAddress(3), 0x02);
    // The status address is the key number less 1, kept in one byte, so 256 wraps to 0.
    EXPECT_EQ(StatusAddress(257), 0x00);
    EXPECT_EQ(CheckLineByteCount(InterfaceType::Rasmi), 7);
    EXPECT_EQ(CheckLineByteCount(InterfaceType::Tendu), 1);
    EXPECT_EQ(CapacityFromCode(0), 16);
    EXPECT_EQ(CapacityFromCode(6), 999);
    EXPECT_EQ(CapacityFromCode(7), std::nullopt);
}

} // namespace
} // namespace zrt::keycopy
