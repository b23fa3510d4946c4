// A pseudo-terminal made raw, for tests that play the device on the master side while the code
// under test opens the slave by its path. Closing the master is how a test pulls the plug.
#pragma once

#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>

class RawPty {
public:
    RawPty() {
        char name[128] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
            return;
        termios raw{};
        ::tcgetattr(master_, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(master_, TCSANOW, &raw);
        slavePath_ = name;
    }
    ~RawPty() {
        closeMaster();
        if (slave_ >= 0)
            ::close(slave_);
    }
    RawPty(const RawPty&) = delete;
    RawPty& operator=(const RawPty&) = delete;

    bool isOpen() const { return master_ >= 0 && !slavePath_.empty(); }
    int master() const { return master_; }
    int slave() const { return slave_; }
    const std::string& slavePath() const { return slavePath_; }

    void closeMaster() {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};
