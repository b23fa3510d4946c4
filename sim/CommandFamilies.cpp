#include "CommandFamilies.h"

namespace zrt::sim {

void RegisterAllCommands(CommandTable& table) {
    RegisterIdentificationCommands(table);
    RegisterMemoryCommands(table);
    RegisterConfigurationCommands(table);
    RegisterClockCommands(table);
    RegisterKeyTableCommands(table);
}

} // namespace zrt::sim
