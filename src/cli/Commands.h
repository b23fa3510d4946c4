// The subcommands of zrt. Each adds its own options to the parser before parsing and runs with
// the parsed context, returning the exit status.
#pragma once

#include "CommandContext.h"

#include <QCommandLineParser>

namespace zrt::cli {

struct Subcommand {
    const char* name;
    const char* summary;
    // Extra positional arguments and options of this subcommand.
    void (*addOptions)(QCommandLineParser& parser);
    ExitStatus (*run)(const CommandContext& context);
    // The subcommand talks to a controller (takes --port and --timeout).
    bool needsPort = true;
};

void AddNoOptions(QCommandLineParser& parser);

ExitStatus RunPorts(const CommandContext& context);
ExitStatus RunIdentify(const CommandContext& context);
void AddClockOptions(QCommandLineParser& parser);
ExitStatus RunClock(const CommandContext& context);
void AddKeysOptions(QCommandLineParser& parser);
ExitStatus RunKeys(const CommandContext& context);
void AddEventsOptions(QCommandLineParser& parser);
ExitStatus RunEvents(const CommandContext& context);
void AddConfigOptions(QCommandLineParser& parser);
ExitStatus RunConfig(const CommandContext& context);
void AddArchiveOptions(QCommandLineParser& parser);
ExitStatus RunArchive(const CommandContext& context);

} // namespace zrt::cli
