// The simulator's command line: the options it adds to a parser and how their values become
// SimulatorOptions, with a message naming the option when a value is wrong.
#pragma once

#include "SimulatorOptions.h"

#include <QCommandLineParser>
#include <QString>

namespace zrt::sim {

void AddSimulatorOptions(QCommandLineParser& parser);

std::optional<SimulatorOptions> OptionsFromCommandLine(const QCommandLineParser& parser,
                                                       QString* error);

// Where the link goes without --link: a fixed name in the temporary folder.
QString DefaultLinkPath();

} // namespace zrt::sim
