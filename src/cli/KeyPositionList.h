// The key positions as the parameters window lists them for the identified model or the active
// profile. The window's items carry their own numbers ("Поз. 6 - 999 кл." for register value 6 in
// a model's list, "Поз.7 -   999  кл." for the same value in a profile's), and zrt calls a
// position by the number and the text the window shows, never by a numbering of its own.
#pragma once

#include <QStringList>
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
    // The item's text, for a number of the list; empty otherwise.
    QString Text(int number) const;
    // The numbers of the list, "0, 1, …, 7", for a message.
    QString RangeText() const;

private:
    QStringList items_;
    std::vector<int> numbers_;
};

} // namespace zrt::cli
