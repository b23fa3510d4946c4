// The communication history: every line the link writes (frames sent, replies, decodes, failed
// checks, pings, detections) and the lines of the event memory window, kept in order. Appending
// is O(1) amortised; the history window shows it. Main thread only; the communication thread
// posts its lines here in order.
//
// A session keeps every line. Only a line that keeps writing (an IButton line that re-detects
// its type writes some 20 lines a second, well over a million a day) or a connection left open
// for weeks reaches the capacity: then the oldest lines go, a block at a time, and the first
// line says how many went.
//
// Lines are kept compactly, since a long session holds hundreds of thousands of them: one byte
// a character (Latin-1, or UTF-8 where a line needs more), packed into large chunks; a stamped
// line keeps its tag once in a small table and its moment as a number, and is made text again
// when it is read.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <vector>

#include "link/core/HistoryLines.h"

namespace zrt::link {

class CommHistory;

// The lines of a history as a sequence of texts, oldest first; each is made when it is read.
class HistoryLineRange {
public:
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = QString;
        using difference_type = std::ptrdiff_t;
        using reference = QString;
        // operator-> hands out the text in a holder of its own: the text is made, not stored.
        struct pointer {
            QString text;
            const QString* operator->() const { return &text; }
        };

        Iterator() = default;
        Iterator(const CommHistory* history, difference_type index)
            : history_(history), index_(index) {}

        QString operator*() const;
        pointer operator->() const { return {**this}; }
        QString operator[](difference_type n) const { return *(*this + n); }

        Iterator& operator++() { return ++index_, *this; }
        Iterator operator++(int) { return {history_, index_++}; }
        Iterator& operator--() { return --index_, *this; }
        Iterator operator--(int) { return {history_, index_--}; }
        Iterator& operator+=(difference_type n) { return index_ += n, *this; }
        Iterator& operator-=(difference_type n) { return index_ -= n, *this; }
        friend Iterator operator+(Iterator at, difference_type n) { return at += n; }
        friend Iterator operator+(difference_type n, Iterator at) { return at += n; }
        friend Iterator operator-(Iterator at, difference_type n) { return at -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) {
            return a.index_ - b.index_;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) {
            return a.index_ == b.index_;
        }
        friend auto operator<=>(const Iterator& a, const Iterator& b) {
            return a.index_ <=> b.index_;
        }

    private:
        const CommHistory* history_ = nullptr;
        difference_type index_ = 0;
    };
    using const_iterator = Iterator;
    using reverse_iterator = std::reverse_iterator<Iterator>;

    explicit HistoryLineRange(const CommHistory& history) : history_(history) {}

    Iterator begin() const { return {&history_, 0}; }
    Iterator end() const;
    reverse_iterator rbegin() const { return reverse_iterator(end()); }
    reverse_iterator rend() const { return reverse_iterator(begin()); }
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    QString front() const { return *begin(); }
    QString back() const { return *(end() - 1); }
    QString operator[](std::size_t index) const { return begin()[std::ptrdiff_t(index)]; }

private:
    const CommHistory& history_;
};

class CommHistory : public QObject {
    Q_OBJECT
public:
    // Some 40 bytes a line as kept here: about 20 MB.
    static constexpr int DefaultCapacity = 500000;

    explicit CommHistory(QObject* parent = nullptr, int capacity = DefaultCapacity);
    ~CommHistory() override;

    void Append(const HistoryLine& line);
    void Append(const QString& line) { Append(HistoryLine(line)); }

    // The lines kept, the line about the dropped ones included: never more than the capacity.
    int Count() const { return static_cast<int>(kept_) + (dropped_ > 0 ? 1 : 0); }
    QString Line(int index) const;
    HistoryLineRange Lines() const { return HistoryLineRange(*this); }
    // Lines dropped from the front so far; 0 until the capacity is reached.
    qint64 DroppedLines() const { return dropped_; }

    // The whole history as text, one line per line, each ended by a line break.
    QString ToText() const;

signals:
    // A line was appended at index Count() - 1.
    void Appended();

private:
    // Records of lines, packed one after the other; a line too long for a chunk has one of its
    // own.
    struct Chunk {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
        std::size_t used = 0;
        // The number (since the history began) of its first line, and where each line starts.
        qint64 firstLine = 0;
        std::vector<std::uint16_t> starts;
    };

    void Store(const HistoryLine& line);
    // Where a record of `size` bytes goes: the last chunk, or a new one.
    char* Place(std::size_t size);
    // The tag's number in the table; -1 when the table is full.
    int TagNumber(const QString& tag);
    // The line numbered `number` since the history began.
    QString Stored(qint64 number) const;
    void DropOldest();

    std::deque<Chunk> chunks_;
    std::vector<QString> tags_;
    // Lines kept, and the number (since the history began) of the oldest of them.
    std::size_t kept_ = 0;
    qint64 firstKept_ = 0;
    std::size_t capacity_;
    qint64 dropped_ = 0;
};

// The first line of a history that has dropped its oldest lines.
QString DroppedLinesLine(qint64 dropped);

} // namespace zrt::link
