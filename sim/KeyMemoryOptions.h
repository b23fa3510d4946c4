// Command-line options of the simulated key table: key length, the keys stored at start and
// their form, the capacity code, and a dump of the memory written when the simulator ends.
#pragma once

#include "KeyMemory.h"

#include <QCommandLineParser>
#include <QString>

namespace zrt::sim {

void AddKeyMemoryOptions(QCommandLineParser& parser);

// Fills the memory from the options; false with a message on a bad value.
bool ReadKeyMemoryOptions(const QCommandLineParser& parser, KeyMemory& memory, QString* error);

// Writes the dump that --dump-keys asked for (nothing without the option); false with a message
// when the file cannot be written.
bool WriteKeyDumpIfAsked(const QCommandLineParser& parser, const KeyMemory& memory, QString* error);

} // namespace zrt::sim
