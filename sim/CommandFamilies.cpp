#include "CommandFamilies.h"

namespace zrt::sim {

void RegisterAllCommands(CommandTable& table) {
    RegisterIdentificationCommands(table);
}

} // namespace zrt::sim
