// What a write that the link cut short had done, told by the captions the window gives the
// settings it writes: the window shows it as a problem message, and zrt as its error lines.
#pragma once

#include <QString>
#include <QStringList>

namespace zrt::config {

struct WriteCut {
    // Confirmed by the controller.
    QStringList written;
    // Sent, or about to be, without a confirmation: the controller may or may not have it.
    QStringList unconfirmed;
    // Never sent.
    QStringList notWritten;

    bool operator==(const WriteCut&) const = default;
};

// A line for each list that is not empty: "Записани: A, B.", "Без потвърждение: C.",
// "Незаписани: D, E.".
QStringList WriteCutLines(const WriteCut& cut);

// The problem message: that the write was cut short, the lines, and what to do.
QString WriteCutMessage(const WriteCut& cut);

} // namespace zrt::config
