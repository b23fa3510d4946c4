#include "link/core/CommHistory.h"

#include <algorithm>
#include <cstring>

namespace zrt::link {

namespace {

// Dropping a tenth at a time lets the window follow once per block, not once per line.
constexpr std::size_t BlocksPerCapacity = 10;
// The line about the dropped lines takes a place of its own.
constexpr std::size_t SmallestCapacity = 2;
// Large enough that the chunks' own cost vanishes, small enough that a line's start fits in 16
// bits.
constexpr std::size_t ChunkBytes = 65536;
// A tag's number takes one byte of a record.
constexpr std::size_t MostTags = 256;

// A record: its kind, then for a stamped line the tag's number and the moment, then the length
// of the text and the text, Latin-1 or UTF-8.
enum RecordKind : std::uint8_t { Plain = 0, StampedKind = 1, Utf8Kind = 2 };
constexpr std::size_t LengthBytesMost = 5;
constexpr std::size_t StampBytes = 1 + sizeof(HistoryTime);

bool FitsLatin1(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; });
}

char* PutLength(char* at, std::uint32_t length) {
    while (length >= 0x80) {
        *at++ = static_cast<char>((length & 0x7F) | 0x80);
        length >>= 7;
    }
    *at++ = static_cast<char>(length);
    return at;
}

std::uint32_t TakeLength(const char*& at) {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<std::uint8_t>(*at++);
        length |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            return length;
        }
    }
}

} // namespace

QString DroppedLinesLine(qint64 dropped) {
    return QStringLiteral("История: премахнати най-старите %1 реда, за да не се препълни паметта")
        .arg(dropped);
}

QString HistoryLineRange::Iterator::operator*() const {
    return history_->Line(static_cast<int>(index_));
}

HistoryLineRange::Iterator HistoryLineRange::end() const {
    return {&history_, history_.Count()};
}

std::size_t HistoryLineRange::size() const {
    return static_cast<std::size_t>(history_.Count());
}

CommHistory::CommHistory(QObject* parent, int capacity)
    : QObject(parent),
      capacity_(std::max(static_cast<std::size_t>(std::max(capacity, 0)), SmallestCapacity)) {}

CommHistory::~CommHistory() = default;

void CommHistory::Append(const HistoryLine& line) {
    Store(line);
    if (static_cast<std::size_t>(Count()) > capacity_) {
        DropOldest();
    }
    emit Appended();
}

int CommHistory::TagNumber(const QString& tag) {
    // A handful of tags, the same few over and over: a look along the table is quickest.
    for (std::size_t i = tags_.size(); i-- > 0;) {
        if (tags_[i] == tag) {
            return static_cast<int>(i);
        }
    }
    if (tags_.size() == MostTags) {
        return -1;
    }
    tags_.push_back(tag);
    return static_cast<int>(tags_.size() - 1);
}

void CommHistory::Store(const HistoryLine& line) {
    const int tag = line.Stamped() ? TagNumber(line.before) : -1;
    // Past the table's room, a line keeps its stamp as text.
    const QString plain = line.Stamped() && tag < 0 ? line.Text() : QString();
    const QString& text = !line.Stamped() ? line.before : tag < 0 ? plain : line.after;
    const bool stamped = tag >= 0;

    const bool latin1 = FitsLatin1(text);
    const QByteArray utf8 = latin1 ? QByteArray() : text.toUtf8();
    const auto length = static_cast<std::uint32_t>(latin1 ? text.size() : utf8.size());
    char* at = Place(1 + (stamped ? StampBytes : 0) + LengthBytesMost + length);
    char* const start = at;
    *at++ = static_cast<char>((stamped ? StampedKind : Plain) | (latin1 ? 0 : Utf8Kind));
    if (stamped) {
        *at++ = static_cast<char>(tag);
        std::memcpy(at, &line.time, sizeof(HistoryTime));
        at += sizeof(HistoryTime);
    }
    at = PutLength(at, length);
    if (latin1) {
        for (const QChar c : text) {
            *at++ = static_cast<char>(c.unicode());
        }
    } else {
        std::memcpy(at, utf8.constData(), length);
        at += length;
    }
    Chunk& chunk = chunks_.back();
    chunk.starts.push_back(static_cast<std::uint16_t>(start - chunk.bytes.get()));
    chunk.used = static_cast<std::size_t>(at - chunk.bytes.get());
    ++kept_;
}

char* CommHistory::Place(std::size_t size) {
    if (chunks_.empty() || chunks_.back().size - chunks_.back().used < size) {
        if (!chunks_.empty()) {
            chunks_.back().starts.shrink_to_fit();
        }
        Chunk chunk;
        // A line of its own starts at 0, so its start fits too.
        chunk.size = std::max(size, ChunkBytes);
        chunk.bytes = std::make_unique_for_overwrite<char[]>(chunk.size);
        chunk.firstLine = firstKept_ + static_cast<qint64>(kept_);
        chunks_.push_back(std::move(chunk));
    }
    return chunks_.back().bytes.get() + chunks_.back().used;
}

QString CommHistory::Line(int index) const {
    if (dropped_ > 0) {
        if (index == 0) {
            return DroppedLinesLine(dropped_);
        }
        --index;
    }
    return Stored(firstKept_ + index);
}

QString CommHistory::Stored(qint64 number) const {
    const auto after = std::upper_bound(
        chunks_.begin(), chunks_.end(), number,
        [](qint64 wanted, const Chunk& chunk) { return wanted < chunk.firstLine; });
    const Chunk& chunk = *(after - 1);
    const char* at =
        chunk.bytes.get() + chunk.starts[static_cast<std::size_t>(number - chunk.firstLine)];
    const auto kind = static_cast<std::uint8_t>(*at++);
    int tag = -1;
    HistoryTime time = HistoryLine::NoStamp;
    if ((kind & StampedKind) != 0) {
        tag = static_cast<std::uint8_t>(*at++);
        std::memcpy(&time, at, sizeof(HistoryTime));
        at += sizeof(HistoryTime);
    }
    const auto length = static_cast<qsizetype>(TakeLength(at));
    QString text =
        (kind & Utf8Kind) != 0 ? QString::fromUtf8(at, length) : QString::fromLatin1(at, length);
    if (tag < 0) {
        return text;
    }
    return tags_[static_cast<std::size_t>(tag)] + StampText(time) + text;
}

void CommHistory::DropOldest() {
    // At least two, so that the line about them fits in the room they leave.
    const std::size_t block = std::max(capacity_ / BlocksPerCapacity, SmallestCapacity);
    kept_ -= block;
    firstKept_ += static_cast<qint64>(block);
    dropped_ += static_cast<qint64>(block);
    while (chunks_.size() > 1 && chunks_[1].firstLine <= firstKept_) {
        chunks_.pop_front();
    }
}

QString CommHistory::ToText() const {
    QString text;
    for (const QString& line : Lines()) {
        text += line;
        text += u'\n';
    }
    return text;
}

} // namespace zrt::link
