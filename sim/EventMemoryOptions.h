// Command-line options of the simulated event memory: events written at start and how many of
// them are still new, door traffic while running, and a misaddressed record for tests.
#pragma once

#include "EventMemory.h"

#include <QCommandLineParser>
#include <QString>

namespace zrt::sim {

void AddEventMemoryOptions(QCommandLineParser& parser);

// Fills the memory from the options (the seed makes the fill repeatable); false with a message
// on a bad value.
bool ReadEventMemoryOptions(const QCommandLineParser& parser, std::uint64_t seed,
                            EventMemory& memory, QString* error);

} // namespace zrt::sim
