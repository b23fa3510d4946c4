/*
 * Pairs each item text with the number read from its start, in two lists of equal length that
 * share an index, so that lookups go from number to index to text.
 */
#include "KeyPositionList.h"

#include <QRegularExpression>

namespace zrt::cli {

KeyPositionList::KeyPositionList(QStringList items) : items_(std::move(items)) {
    static const QRegularExpression shownNumber(QStringLiteral("^\\s*Поз\\.\\s*(\\d+)"));
    for (int index = 0; index < items_.size(); ++index) {
        const QRegularExpressionMatch match = shownNumber.match(items_.at(index));
        // Counting starts from 0 but the fallback from 1: an unnumbered third item (index 2) gets
        // number 3.
        numbers_.push_back(match.hasMatch() ? match.captured(1).toInt() : index + 1);
    }
}

std::optional<int> KeyPositionList::IndexOf(int number) const {
    for (std::size_t index = 0; index < numbers_.size(); ++index) {
        // When two items show the same number, the first one is found.
        if (numbers_[index] == number)
            return static_cast<int>(index);
    }
    return std::nullopt;
}

QString KeyPositionList::Text(int number) const {
    const std::optional<int> index = IndexOf(number);
    return index ? items_.at(*index) : QString();
}

QString KeyPositionList::RangeText() const {
    QStringList numbers;
    for (const int number : numbers_)
        numbers.append(QString::number(number));
    return numbers.join(QStringLiteral(", "));
}

} // namespace zrt::cli
