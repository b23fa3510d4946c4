#include "keycopy/ActivityLine.h"

namespace zrt::keycopy {

ActivityLine::ActivityLine(std::unique_ptr<platform::SerialLine> line, Activity sent,
                           Activity received)
    : line_(std::move(line)), sent_(std::move(sent)), received_(std::move(received)) {}

std::size_t ActivityLine::read(std::uint8_t* buffer, std::size_t n) {
    const std::size_t count = line_->read(buffer, n);
    if (count > 0)
        received_();
    return count;
}

std::size_t ActivityLine::write(const std::uint8_t* buffer, std::size_t n) {
    sent_();
    return line_->write(buffer, n);
}

} // namespace zrt::keycopy
