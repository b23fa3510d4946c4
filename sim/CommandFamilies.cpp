#include "CommandFamilies.h"

namespace zrt::sim {

void RegisterAllCommands(CommandTable& table) {
    RegisterIdentificationCommands(table);
    RegisterMemoryCommands(table);
    RegisterConfigurationCommands(table);
    RegisterClockCommands(table);
    RegisterEventCommands(table);
    RegisterKeyTableCommands(table);
    // Last: it records the events of the commands registered above.
    RecordProgramEvents(table);
}

} // namespace zrt::sim
