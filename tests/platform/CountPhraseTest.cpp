/*
 * Checks how a count is joined with a Bulgarian noun. CountPhrase gives the number and the fitting
 * form, CountForm the form alone, and both choose by whether the count is exactly one.
 */
#include "platform/CountPhrase.h"

#include <gtest/gtest.h>

namespace zrt::platform {
namespace {

struct Case {
    qint64 count;
    CountWords words;
    const char* expected;
};

TEST(CountPhraseTest, OnlyExactlyOneTakesTheSingular) {
    using namespace counted;
    // 21 and 101 end in the digit 1 yet take the plural, so a rule based on the last digit would
    // fail here; zero is plural as well.
    const Case cases[] = {
        {1, Records, "1 запис"},
        {2, Records, "2 записа"},
        {5, Records, "5 записа"},
        {0, Records, "0 записа"},
        {21, Records, "21 записа"},
        {1, Keys, "1 ключ"},
        {2, Keys, "2 ключа"},
        {1, Users, "1 потребител"},
        {2, Users, "2 потребители"},
        {101, Users, "101 потребители"},
        {1, Settings, "1 настройка"},
        {12, Settings, "12 настройки"},
        {1, NewEvents, "1 ново събитие"},
        {2, NewEvents, "2 нови събития"},
        {0, NewEvents, "0 нови събития"},
        {1, Days, "1 ден"},
        {3, Days, "3 дни"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountPhrase(c.count, c.words), QString::fromUtf8(c.expected)) << c.expected;
}

TEST(CountPhraseTest, FormAloneAgreesAVerb) {
    // The words need not be nouns: any singular and plural pair works, here a verb phrase without
    // its number.
    EXPECT_EQ(CountForm(1, {u"вече беше там", u"вече бяха там"}), QStringLiteral("вече беше там"));
    EXPECT_EQ(CountForm(4, {u"вече беше там", u"вече бяха там"}), QStringLiteral("вече бяха там"));
}

} // namespace
} // namespace zrt::platform
