// What was done in this visit: the writes the controller confirmed since the program connected
// (service requests, the clock set, keys enrolled, erased or given another status), taken from
// the communication history as it grows, so that no window has to report them. A new connection
// starts a new log.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace zrt::link {
class CommHistory;
}

namespace zrt::visit {

struct DoneItem {
    QDateTime when;
    QString text;
};

// The words for a confirmed command as sent (frame in hex), or nothing for one that changes
// nothing worth telling. `registerRead04` is register 04 as a 02/04 just before it returned:
// a service request writes it back with one more of bits 5 to 7.
std::optional<QString> DoneText(const std::string& frameHex,
                                std::optional<std::uint8_t> registerRead04);

class VisitLog final : public QObject {
    Q_OBJECT
public:
    explicit VisitLog(link::CommHistory& history, QObject* parent = nullptr);

    const std::vector<DoneItem>& Done() const { return done_; }

private:
    void Take(const QString& line);

    link::CommHistory& history_;
    std::string sent_;
    std::optional<std::uint8_t> register04_;
    std::vector<DoneItem> done_;
};

} // namespace zrt::visit
