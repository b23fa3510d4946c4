// Splits a fuzzer's input into the values a target needs: single bytes for choices, runs of
// bytes for what comes over a line or from a file. Reads past the end give zeros and empty
// runs, so every input, however short, is a valid case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zrt::fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return position_ >= size_; }

    std::uint8_t Byte() { return Empty() ? 0 : data_[position_++]; }

    // A run whose length is the next byte.
    std::vector<std::uint8_t> Run() { return Take(Byte()); }

    std::vector<std::uint8_t> Rest() { return Take(size_ - position_); }

    std::string RestText() {
        const std::vector<std::uint8_t> rest = Rest();
        return {rest.begin(), rest.end()};
    }

private:
    std::vector<std::uint8_t> Take(std::size_t count) {
        const std::size_t taken = std::min(count, size_ - std::min(position_, size_));
        std::vector<std::uint8_t> run(data_ + position_, data_ + position_ + taken);
        position_ += taken;
        return run;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

} // namespace zrt::fuzz
