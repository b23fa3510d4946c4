#include "CommHistory.h"

namespace zrt::link {

CommHistory::CommHistory(QObject* parent) : QObject(parent) {}

void CommHistory::Append(const QString& line) {
    lines_.push_back(line);
    emit Appended();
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
