// The pseudo-terminal the simulator serves: made raw at creation, its master side kept by the
// simulator, and one slave descriptor held open too so that the program may close and reopen the
// device without the master reporting a hang-up.
#pragma once

#include <memory>
#include <string>

namespace zrt::sim {

class PseudoTerminal {
public:
    static std::unique_ptr<PseudoTerminal> Open(std::string* error);
    ~PseudoTerminal();

    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    int Master() const { return master_; }
    const std::string& DeviceName() const { return deviceName_; }
    // Bytes written to the program that it has not read yet.
    int UnreadByProgram() const;

private:
    PseudoTerminal(int master, int slave, std::string deviceName);

    int master_;
    int slave_;
    std::string deviceName_;
};

// A symbolic link to the device, removed again when it still points there. A stale link is
// replaced; anything else at the path is left alone.
class DeviceLink {
public:
    static std::unique_ptr<DeviceLink> Create(const std::string& path, const std::string& target,
                                              std::string* error);
    ~DeviceLink();

    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    const std::string& Path() const { return path_; }

private:
    DeviceLink(std::string path, std::string target);

    std::string path_;
    std::string target_;
};

} // namespace zrt::sim
