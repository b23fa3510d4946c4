// The communication history: every line the link writes (frames sent, replies, decodes, failed
// checks, pings, detections) and the lines of the event memory window, kept in order. Appending
// is O(1) amortised; the history window shows it. Main thread only; the communication thread
// posts its lines here in order.
//
// A session keeps every line. Only a line that keeps writing (an IButton line that re-detects
// its type writes some 20 lines a second, well over a million a day) or a connection left open
// for weeks reaches the capacity: then the oldest lines go, a block at a time, and the first
// line says how many went.
#pragma once

#include <QObject>
#include <QString>
#include <deque>

namespace zrt::link {

class CommHistory : public QObject {
    Q_OBJECT
public:
    // At some 200 bytes a line, about 100 MB.
    static constexpr int DefaultCapacity = 500000;

    explicit CommHistory(QObject* parent = nullptr, int capacity = DefaultCapacity);

    void Append(const QString& line);

    // The lines kept, the line about the dropped ones included: never more than the capacity.
    int Count() const { return static_cast<int>(lines_.size()); }
    const QString& Line(int index) const { return lines_.at(static_cast<std::size_t>(index)); }
    const std::deque<QString>& Lines() const { return lines_; }
    // Lines dropped from the front so far; 0 until the capacity is reached.
    qint64 DroppedLines() const { return dropped_; }

    // The whole history as text, one line per line, each ended by a line break.
    QString ToText() const;

signals:
    // A line was appended at index Count() - 1.
    void Appended();

private:
    void DropOldest();

    std::deque<QString> lines_;
    std::size_t capacity_;
    qint64 dropped_ = 0;
};

// The first line of a history that has dropped its oldest lines.
QString DroppedLinesLine(qint64 dropped);

} // namespace zrt::link
