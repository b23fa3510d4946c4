/*
 * Parses a text dump of "name value" lines into a register array and a clock reading, which can
 * then be carried forward by the time passed since the file was last modified.
 */
#include "SimRegisters.h"

#include <QFile>
#include <QFileInfo>

namespace zrt::soak {

// With a clock of 12:00:00 written at 10:00:00, a moment of 10:00:05 gives 12:00:05.
QDateTime SimRegisters::ClockAt(const QDateTime& moment) const {
    return clock.addMSecs(writtenAt.msecsTo(moment));
}

std::optional<SimRegisters> ReadSimRegisters(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    SimRegisters dump;
    dump.writtenAt = QFileInfo(file).lastModified();
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 2)
            continue;
        if (fields[0] == "clock") {
            dump.clock = QDateTime::fromString(QString::fromLatin1(fields[1]), Qt::ISODate);
            // Relabels the time as UTC without shifting its digits.
            dump.clock.setTimeSpec(Qt::UTC);
            continue;
        }
        bool number = false;
        bool value = false;
        const int r = fields[0].toInt(&number, 16);
        const int v = fields[1].toInt(&value, 16);
        if (number && value && fields[0].size() == 2 && r < int(dump.registers.size()))
            dump.registers[std::size_t(r)] = std::uint8_t(v);
    }
    // Registers without a line stay 0, but a dump without a readable clock is refused.
    if (!dump.clock.isValid())
        return std::nullopt;
    return dump;
}

} // namespace zrt::soak
