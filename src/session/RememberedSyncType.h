// The sync type (SyncIndex) last detected on each port, kept in the file of the last port, so
// that the next start on that port can send its first command at once instead of spending some
// two seconds on the detection. Only what a detection found and the controller then answered on
// is kept; remembering it keeps every other key of the file.
#pragma once

#include <QString>
#include <optional>

namespace zrt::session {

class RememberedSyncType {
public:
    // `path`: the file of the last port (platform::LastPortFileBeside).
    explicit RememberedSyncType(QString path);

    const QString& path() const { return path_; }

    // The type remembered for `port` (a name or a path, as --port takes it); none when nothing
    // usable is remembered, "Auto" included, or the file cannot be read.
    std::optional<int> Read(const QString& port) const;
    // Remembers `syncIndex` for `port`; false with `error` set when the file cannot be written.
    bool Remember(const QString& port, int syncIndex, QString* error) const;

private:
    QString path_;
};

// The SyncIndex a name of the settings stands for ("Net", "IButton", "RFID", "Auto"), in any
// case; none for another word.
std::optional<int> SyncIndexNamed(const QString& name);

} // namespace zrt::session
