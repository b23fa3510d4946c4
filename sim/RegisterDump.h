// The controller's configuration as text, for tests and people, and the file that keeps it up to
// date while the simulator runs: written whole (never seen half-written) whenever the
// configuration has changed since the last writing.
#pragma once

#include "Configuration.h"

#include <optional>
#include <string>

namespace zrt::sim {

// "clock YYYY-MM-DDTHH:MM:SS", "problems HHHH", "max-cycles HHHH", then one line "RR VV" for
// every register from 01 to 3F, in hex.
std::string ConfigurationDumpText(const Configuration& configuration);

class RegisterDump {
public:
    // An empty path: no file, and every call succeeds.
    explicit RegisterDump(std::string path) : path_(std::move(path)) {}

    bool Write(const Configuration& configuration, std::string* error);
    // Writes only when the configuration differs from the one written last.
    bool Update(const Configuration& configuration, std::string* error);

private:
    std::string path_;
    std::optional<Configuration> written_;
};

} // namespace zrt::sim
