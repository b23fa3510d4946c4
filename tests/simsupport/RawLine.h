// The program's end of a simulated line, for tests that speak to the simulator byte by byte
// without the program's serial code: opened raw, written whole, read with a time limit.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace zrt::testsim {

using Bytes = std::vector<std::uint8_t>;

class RawLine {
public:
    explicit RawLine(const std::string& path);
    ~RawLine();

    RawLine(const RawLine&) = delete;
    RawLine& operator=(const RawLine&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    bool Write(const Bytes& bytes);
    // Reads until count bytes have come or the time is up; returns what came.
    Bytes Read(std::size_t count, std::chrono::milliseconds limit);
    // Everything that comes within the time.
    Bytes ReadFor(std::chrono::milliseconds time);
    // Throws away what has arrived and not been read, as the program does before it writes.
    void Discard();

private:
    int fd_ = -1;
};

} // namespace zrt::testsim
