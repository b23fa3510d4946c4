// The key positions as the parameters window lists them for the identified model or the active
// profile. Register 01 holds the index of the window's item; the items carry numbers of their own
// ("Поз. 6 - 999 кл." for register value 6 in a model's list, "Поз.7 -   999  кл." for the same
// value in a profile's), which a backup of the second format called a position by.
#pragma once

#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace zrt::cli {

class KeyPositionList {
public:
    explicit KeyPositionList(QStringList items = {});

    const QStringList& Items() const { return items_; }
    int Count() const { return static_cast<int>(items_.size()); }
    // The number item `index` shows (the index + 1 for an item that shows none).
    int Number(int index) const { return numbers_.at(static_cast<std::size_t>(index)); }
    // The index of the item that shows `number`.
    std::optional<int> IndexOf(int number) const;
    // Register value `value` is an item of the list.
    bool Holds(int value) const { return value >= 0 && value < Count(); }
    // The window's item for register value `value`, or the item that stands for a position of
    // the controller's own, which the list lacks.
    QString Text(std::uint8_t value) const;
    // The register values of the list, "0 до 7", for a message; empty for an empty list.
    QString RangeText() const;

private:
    QStringList items_;
    std::vector<int> numbers_;
};

} // namespace zrt::cli
