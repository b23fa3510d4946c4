#include "CommHistory.h"

#include <algorithm>

namespace zrt::link {

namespace {

// Dropping a tenth at a time lets the window follow once per block, not once per line.
constexpr std::size_t BlocksPerCapacity = 10;
// The line about the dropped lines takes a place of its own.
constexpr std::size_t SmallestCapacity = 2;

} // namespace

QString DroppedLinesLine(qint64 dropped) {
    return QStringLiteral("История: премахнати най-старите %1 реда, за да не се препълни паметта")
        .arg(dropped);
}

CommHistory::CommHistory(QObject* parent, int capacity)
    : QObject(parent),
      capacity_(std::max(static_cast<std::size_t>(std::max(capacity, 0)), SmallestCapacity)) {}

void CommHistory::Append(const QString& line) {
    lines_.push_back(line);
    if (lines_.size() > capacity_) {
        DropOldest();
    }
    emit Appended();
}

void CommHistory::DropOldest() {
    const bool noticeKept = dropped_ > 0;
    const auto first = lines_.begin() + (noticeKept ? 1 : 0);
    // At least two, so that the line about them fits in the room they leave.
    const std::size_t block = std::max(capacity_ / BlocksPerCapacity, SmallestCapacity);
    lines_.erase(first, first + static_cast<std::ptrdiff_t>(block));
    dropped_ += static_cast<qint64>(block);
    if (noticeKept) {
        lines_.front() = DroppedLinesLine(dropped_);
    } else {
        lines_.push_front(DroppedLinesLine(dropped_));
    }
}

QString CommHistory::ToText() const {
    qsizetype size = 0;
    for (const QString& line : lines_) {
        size += line.size() + 1;
    }
    QString text;
    text.reserve(size);
    for (const QString& line : lines_) {
        text += line;
        text += u'\n';
    }
    return text;
}

} // namespace zrt::link
