// A file in a private temporary folder for the targets whose parser reads from a path.
#pragma once

#include <QByteArray>
#include <QString>

namespace zrt::fuzz {

// Replaces the scratch file of that name with `content` and returns its path.
QString WriteScratchFile(const QString& name, const QByteArray& content);

} // namespace zrt::fuzz
