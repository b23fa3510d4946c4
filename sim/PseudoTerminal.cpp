/*
 * Creates the terminal pair and the symbolic link that gives it a fixed path. Both classes are
 * built through a static function that does the failing work first, returning null with a message,
 * so an object exists only once its resources do and its destructor can release them without
 * checks.
 */
#include "PseudoTerminal.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace zrt::sim {

namespace {

// Call it straight after the failed call: errno holds just the latest failure.
std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

} // namespace

std::unique_ptr<PseudoTerminal> PseudoTerminal::Open(std::string* error) {
    termios raw{};
    cfmakeraw(&raw);
    cfsetispeed(&raw, B9600);
    cfsetospeed(&raw, B9600);
    int master = -1;
    int slave = -1;
    char name[PATH_MAX] = {};
    if (openpty(&master, &slave, name, &raw, nullptr) != 0) {
        *error = SystemError("cannot create a pseudo-terminal");
        return nullptr;
    }
    // Non-blocking, so a write into a full buffer returns at once instead of stalling the
    // simulator's loop; F_GETFL keeps the flags already set.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    return std::unique_ptr<PseudoTerminal>(new PseudoTerminal(master, slave, name));
}

PseudoTerminal::PseudoTerminal(int master, int slave, std::string deviceName)
    : master_(master), slave_(slave), deviceName_(std::move(deviceName)) {}

PseudoTerminal::~PseudoTerminal() {
    close(slave_);
    close(master_);
}

// Asks the slave side, whose input queue holds what was written to the master; a failed query
// counts as nothing waiting.
int PseudoTerminal::UnreadByProgram() const {
    int waiting = 0;
    return ioctl(slave_, FIONREAD, &waiting) == 0 ? waiting : 0;
}

std::unique_ptr<DeviceLink> DeviceLink::Create(const std::string& path, const std::string& target,
                                               std::string* error) {
    struct stat existing {};
    // lstat looks at the link itself, so a dangling one is found too; stat would miss it and
    // symlink would then fail because the path exists.
    if (lstat(path.c_str(), &existing) == 0) {
        if (!S_ISLNK(existing.st_mode)) {
            *error = path + " exists and is not a symbolic link; refusing to replace it";
            return nullptr;
        }
        if (unlink(path.c_str()) != 0) {
            *error = SystemError("cannot remove the old link " + path);
            return nullptr;
        }
    }
    if (symlink(target.c_str(), path.c_str()) != 0) {
        *error = SystemError("cannot create the link " + path);
        return nullptr;
    }
    return std::unique_ptr<DeviceLink>(new DeviceLink(path, target));
}

DeviceLink::DeviceLink(std::string path, std::string target)
    : path_(std::move(path)), target_(std::move(target)) {}

// The target is compared first because another process may have replaced the link since. readlink
// adds no terminator, hence the explicit length.
DeviceLink::~DeviceLink() {
    char pointsTo[PATH_MAX] = {};
    const ssize_t length = readlink(path_.c_str(), pointsTo, sizeof pointsTo - 1);
    if (length > 0 && target_ == std::string(pointsTo, static_cast<std::size_t>(length)))
        unlink(path_.c_str());
}

} // namespace zrt::sim
