/*
 * Works out the number each item shows once, in the constructor, and keeps it at the same index as
 * the item, so both containers must stay the same length.
 */
#include "cli/KeyPositionList.h"

#include "config/core/ParametersValues.h"

#include <QRegularExpression>

namespace zrt::cli {

KeyPositionList::KeyPositionList(QStringList items) : items_(std::move(items)) {
    static const QRegularExpression shownNumber(QStringLiteral("^\\s*Поз\\.\\s*(\\d+)"));
    for (int index = 0; index < items_.size(); ++index) {
        const QRegularExpressionMatch match = shownNumber.match(items_.at(index));
        // "Поз. 6 - 999 кл." gives 6; an item without such a start at index 2 gives 3.
        numbers_.push_back(match.hasMatch() ? match.captured(1).toInt() : index + 1);
    }
}

std::optional<int> KeyPositionList::IndexOf(int number) const {
    // When two items show the same number, the first one is found.
    for (std::size_t index = 0; index < numbers_.size(); ++index) {
        if (numbers_[index] == number)
            return static_cast<int>(index);
    }
    return std::nullopt;
}

QString KeyPositionList::Text(std::uint8_t value) const {
    return Holds(value) ? items_.at(value) : config::ControllersKeyPositionText(value);
}

QString KeyPositionList::RangeText() const {
    if (Count() <= 1)
        return Count() == 0 ? QString() : QStringLiteral("0");
    return QStringLiteral("0 до %1").arg(Count() - 1);
}

} // namespace zrt::cli
