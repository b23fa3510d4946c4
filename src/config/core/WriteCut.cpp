/*
 * Turns the three setting lists of a write that was cut short into text, either as bare lines or
 * as one message with a heading and closing advice.
 */
#include "config/core/WriteCut.h"

namespace zrt::config {

namespace {

void AddLine(QStringList& lines, const QString& label, const QStringList& settings) {
    if (!settings.isEmpty())
        lines << label + QStringLiteral(": ") + settings.join(QStringLiteral(", ")) + u'.';
}

} // namespace

QStringList WriteCutLines(const WriteCut& cut) {
    QStringList lines;
    AddLine(lines, QStringLiteral("Записани"), cut.written);
    AddLine(lines, QStringLiteral("Без потвърждение"), cut.unconfirmed);
    AddLine(lines, QStringLiteral("Незаписани"), cut.notWritten);
    return lines;
}

// With A and B written, none unconfirmed and D not written, the message has four lines: heading,
// two lists, advice.
QString WriteCutMessage(const WriteCut& cut) {
    return (QStringList{QStringLiteral("Записът в Устройството е прекъснат!")} +
            WriteCutLines(cut) +
            QStringList{QStringLiteral("Проверете връзката и запишете отново.")})
        .join(u'\n');
}

} // namespace zrt::config
