// The program's visit reads through the chains of its windows, which own the decoder rows of
// their commands: the key count as the keys window shows it, the events into the event memory
// window's table.
#pragma once

#include "visit/core/VisitSteps.h"

namespace zrt::config {
class TForm20;
class TForm21;
class TForm22;
class TForm23;
class TForm29;
} // namespace zrt::config
namespace zrt::keys {
class TForm30;
}
namespace zrt::events {
class TForm25;
}

namespace zrt::visit {

VisitChains ChainsOfWindows(config::TForm29& clock, config::TForm21& problems,
                            config::TForm23& maintenance, keys::TForm30& keys,
                            events::TForm25& eventMemory, config::TForm22& parameters,
                            config::TForm20& functions,
                            std::function<settings::ActiveSettings()> active);

} // namespace zrt::visit
