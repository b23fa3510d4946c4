// A file the programs save, as the crash-during-save run sees it: two different contents that
// the real save function writes, and the real loader that tells which of them a file holds.
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace zrt::crashsave {

struct SaveKind {
    QString name;
    // Saves content 0 or 1 to the path with the program's own save function; false on failure.
    std::function<bool(const QString& path, int variant)> save;
    // Which content the file at the path holds, whole (0 or 1), or -1 for anything else.
    std::function<int(const QString& path)> identify;
};

// The settings, ZRT.ini and the key file.
std::vector<SaveKind> CoreKinds();
// Users.lst, in builds with the keys folder.
SaveKind UsersKind();
// Log.csv, in builds with the events folder.
SaveKind EventLogKind();

} // namespace zrt::crashsave
