/*
 * Declares the event switches on a Qt command-line parser and later turns the parsed values into a
 * ready EventMemory. AddEventMemoryOptions has to run before the arguments are parsed, since
 * ReadEventMemoryOptions looks the values up under the same names. Reading checks the counts and
 * the rate first, then replaces the memory, attaches the optional fault and log, and fills it
 * last. The first bad value ends the reading with a message in error.
 */
#include "EventMemoryOptions.h"

#include <QFile>
#include <cstdio>
#include <memory>

namespace zrt::sim {

namespace {

constexpr int MostFilledEvents = 1'000'000;

// Text that is no whole number leaves ok false. Both bounds are inclusive: with highest 1000000,
// 1000000 passes and 1000001 fails. A rejected number may already stand in value, so callers must
// test the result.
bool ReadCount(const QCommandLineParser& parser, const QString& option, int highest, int* value,
               QString* error) {
    bool ok = false;
    *value = parser.value(option).toInt(&ok);
    if (!ok || *value < 0 || *value > highest) {
        *error = QString("--%1: expected a whole number from 0 to %2, got '%3'")
                     .arg(option)
                     .arg(highest)
                     .arg(parser.value(option));
        return false;
    }
    return true;
}

} // namespace

void AddEventMemoryOptions(QCommandLineParser& parser) {
    parser.addOptions({
        {"events",
         QString("Events written at start, a mix of keys, door states, alarms and programming "
                 "with key numbers 1 to 60, ending now. The memory holds %1 records (addresses "
                 "0 to %2); more events wrap the pointer to 0. Default 0.")
             .arg(EventMemory::RecordCount)
             .arg(EventMemory::RecordCount - 1),
         "N", "0"},
        {"new-events",
         "How many of the last events written at start 31 still hands out as new. Default 10 "
         "(at most --events).",
         "M", "10"},
        {"door-events",
         "Door traffic while running: R events a minute (key, unlock, open, close, lock), "
         "written as the program asks for events. Default 0.",
         "R", "0"},
        {"delivered-log",
         "Append a line to FILE for every 31 reply that hands out records: their addresses, "
         "separated by a space (for tests that check no delivered record is lost).",
         "FILE"},
        {"misaddressed-event",
         "The record read at address A answers with address A + 1 (a fault for tests).", "A"},
    });
}

bool ReadEventMemoryOptions(const QCommandLineParser& parser, std::uint64_t seed,
                            EventMemory& memory, QString* error) {
    int count = 0;
    int fresh = 0;
    if (!ReadCount(parser, "events", MostFilledEvents, &count, error) ||
        !ReadCount(parser, "new-events", MostFilledEvents, &fresh, error))
        return false;
    bool ok = false;
    const double rate = parser.value("door-events").toDouble(&ok);
    if (!ok || rate < 0.0 || rate > 6000.0) {
        *error = "--door-events: expected a number of events a minute from 0 to 6000, got '" +
                 parser.value("door-events") + "'";
        return false;
    }
    // Assigning a default memory drops earlier events and hooks, so every setting has to come
    // after this line.
    memory = EventMemory{};
    if (parser.isSet("misaddressed-event")) {
        int address = 0;
        if (!ReadCount(parser, "misaddressed-event", EventMemory::RecordCount - 1, &address, error))
            return false;
        memory.misaddressed = address;
    }
    if (parser.isSet("delivered-log")) {
        const QByteArray path = QFile::encodeName(parser.value("delivered-log"));
        // The hook below captures a copy of this pointer, so the file stays open until the last
        // copy of the hook is gone. The deleter also runs when fopen returned null, hence its
        // check.
        std::shared_ptr<std::FILE> log(std::fopen(path.constData(), "a"), [](std::FILE* file) {
            if (file != nullptr)
                std::fclose(file);
        });
        if (!log) {
            *error = "--delivered-log: cannot open '" + parser.value("delivered-log") + "'";
            return false;
        }
        memory.handedOut = [log](const std::vector<int>& addresses) {
            for (std::size_t n = 0; n < addresses.size(); ++n)
                std::fprintf(log.get(), n == 0 ? "%d" : " %d", addresses[n]);
            std::fputc('\n', log.get());
            std::fflush(log.get());
        };
    }
    // With --events 5 and the default 10 new events, the minimum passes 5, so fresh never exceeds
    // count.
    memory.Fill(count, std::min(fresh, count), seed);
    memory.SetDoorEventRate(rate);
    return true;
}

} // namespace zrt::sim
