// Command-line options of the controller's configuration: any register, the clock, the problem
// and reminder word and the maximum cycle count at start, and the file that shows the
// configuration while the simulator runs.
#pragma once

#include "Configuration.h"

#include <QCommandLineParser>
#include <QString>
#include <string>

namespace zrt::sim {

void AddConfigurationOptions(QCommandLineParser& parser);

// Fills the configuration and the dump path from the options; false with a message naming the
// option on a bad value.
bool ReadConfigurationOptions(const QCommandLineParser& parser, Configuration& configuration,
                              std::string& dumpPath, QString* error);

} // namespace zrt::sim
