// Every family of commands the simulated controller serves. A family lives in a file of its own
// and adds one declaration here and one call to RegisterAllCommands.
#pragma once

#include "CommandTable.h"

namespace zrt::sim {

// Model and version (20), production date and QC mark (21).
void RegisterIdentificationCommands(CommandTable& table);

// Key memory (10, E1), internal memory (00, F0) and key counts (57).
void RegisterMemoryCommands(CommandTable& table);

// Configuration registers (02, F2), problems and reminders (22), maximum cycle count (23).
void RegisterConfigurationCommands(CommandTable& table);

// Clock (09, F9).
void RegisterClockCommands(CommandTable& table);
// Event memory: new events (31), a record (32), the pointer (33).
void RegisterEventCommands(CommandTable& table);

// Key table, one key at a time (6D, 68, 52, 69, 63, 64, 66, 6E). Registered after the other
// families: it makes every command registered before it take a key waiting at the reader first.
void RegisterKeyTableCommands(CommandTable& table);
// Wraps the program's commands that the controller logs (keys, clock, parameters) so that each
// one answered adds its event; it sees only the commands registered before it.
void RecordProgramEvents(CommandTable& table);

void RegisterAllCommands(CommandTable& table);

} // namespace zrt::sim
