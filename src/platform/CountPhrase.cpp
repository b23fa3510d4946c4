/*
 * Joins a number to the noun form that fits it; -1 takes the counted form too.
 */
#include "platform/CountPhrase.h"

namespace zrt::platform {

QString CountForm(qint64 count, CountWords words) {
    return (count == 1 ? words.one : words.many).toString();
}

QString CountPhrase(qint64 count, CountWords words) {
    return QString::number(count) + u' ' + CountForm(count, words);
}

} // namespace zrt::platform
