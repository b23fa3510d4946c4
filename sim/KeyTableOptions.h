// Command-line options of the key table as the key commands see it: the statuses of the keys
// stored at start, the type byte of stored keys, the key held at the reader and how long the
// technician takes to touch a new key to it.
#pragma once

#include "ControllerState.h"

#include <QCommandLineParser>
#include <QString>

namespace zrt::sim {

void AddKeyTableOptions(QCommandLineParser& parser);

// Reads the options into the state whose key memory the key memory options have filled; false
// with a message on a bad value.
bool ReadKeyTableOptions(const QCommandLineParser& parser, ControllerState& state, QString* error);

} // namespace zrt::sim
