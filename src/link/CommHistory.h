// The communication history: every line the link writes (frames sent, replies, decodes, failed
// checks, pings, detections) and the lines of the event memory window, kept in order for the
// whole run. Appending is O(1) amortised; the history window shows it. Main thread only; the
// communication thread posts its lines here in order.
#pragma once

#include <QObject>
#include <QString>
#include <vector>

namespace zrt::link {

class CommHistory : public QObject {
    Q_OBJECT
public:
    explicit CommHistory(QObject* parent = nullptr);

    void Append(const QString& line);

    int Count() const { return static_cast<int>(lines_.size()); }
    const QString& Line(int index) const { return lines_.at(static_cast<std::size_t>(index)); }
    const std::vector<QString>& Lines() const { return lines_; }

    // The whole history as text, one line per line, each ended by a line break.
    QString ToText() const;

signals:
    // A line was appended at index Count() - 1.
    void Appended();

private:
    std::vector<QString> lines_;
};

} // namespace zrt::link
