// Bulgarian count phrases: a number and the form of the noun (and of its adjective) that goes
// with it. Bulgarian has one singular for exactly one and a counted form for every other number,
// 0, 21 and 101 included ("21 записа", "101 потребители"), so one pair of words per noun is enough.
#pragma once

#include <QString>
#include <QStringView>

namespace zrt::platform {

struct CountWords {
    QStringView one;  // after 1: "запис", "ново събитие"
    QStringView many; // after any other number: "записа", "нови събития"
};

// The nouns our messages count.
namespace counted {
inline constexpr CountWords Records{u"запис", u"записа"};
inline constexpr CountWords Keys{u"ключ", u"ключа"};
inline constexpr CountWords Users{u"потребител", u"потребители"};
inline constexpr CountWords Settings{u"настройка", u"настройки"};
inline constexpr CountWords Events{u"събитие", u"събития"};
inline constexpr CountWords NewEvents{u"ново събитие", u"нови събития"};
inline constexpr CountWords Errors{u"грешка", u"грешки"};
inline constexpr CountWords Lines{u"ред", u"реда"};
inline constexpr CountWords Days{u"ден", u"дни"};
} // namespace counted

// The words alone, for a verb or an adjective that agrees with a count said elsewhere.
QString CountForm(qint64 count, CountWords words);

// "1 запис", "5 записа", "0 нови събития".
QString CountPhrase(qint64 count, CountWords words);

} // namespace zrt::platform
