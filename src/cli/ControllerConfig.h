// The configuration windows' chains run headless on one session: reads the programmable
// functions, the parameters and the maintenance criteria into settings, and writes the functions
// and the parameters of a backup back through the same write chains the windows use. Each chain
// registers its decoder rows once, so one object serves a whole session.
#pragma once

#include "cli/ConfigSettings.h"
#include "cli/ExitStatus.h"
#include "config/core/FunctionsChain.h"
#include "config/core/MaintenanceChain.h"
#include "config/core/ParametersChain.h"

#include <QString>

namespace zrt::cli {

class ControllerSession;

class ControllerConfig {
public:
    // The key positions are the session's, as the parameters window lists them.
    explicit ControllerConfig(ControllerSession& session);

    // ExitOk with every setting, or ExitNoAnswer with `error` when a read did not complete (a
    // chain is read again after a failed exchange, up to three times).
    ExitStatus Read(ConfigSettings* settings, QString* error);
    // Writes `writes` (a restore plan's, over the configuration this object read last), and
    // never a service request: bits 5 to 7 of register 04 go as 0 whatever was read, since the
    // controller carries out a request on any write of 04 with its bit set. ExitWriteFailed with
    // `error` when a chain refused or a write was not confirmed; a write that started runs to
    // its end even when zrt is asked to stop. `error` is one line saying why, then lines naming
    // the settings written, the one without a confirmation and those not written.
    ExitStatus Write(const std::vector<SettingDifference>& writes, QString* error);

    const KeyPositionList& KeyPositions() const { return positions_; }

private:
    ControllerSession& session_;
    KeyPositionList positions_;
    config::FunctionsChain functions_;
    config::ParametersChain parameters_;
    config::MaintenanceChain maintenance_;
};

} // namespace zrt::cli
