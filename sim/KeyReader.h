// The controller's key reader as the key-table commands see it: the key a technician holds at it
// (what 6E identifies), and an enrolment (63, 64, 66) waiting for the next key to be touched to
// it. The simulated technician touches a fresh key a short while after the command; the key is
// taken before the controller serves its next command.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace zrt::sim {

enum class EnrolKind { NewKey, AtPosition, Master };

struct PendingEnrolment {
    EnrolKind kind = EnrolKind::NewKey;
    int keyNumber = 0; // AtPosition only
    std::chrono::steady_clock::time_point due;
};

struct KeyReader {
    // The key number whose key is held at the reader.
    int presentedKey = 1;
    // The type byte the controller reports with every stored key.
    std::uint8_t keyType = 0x01;
    std::chrono::milliseconds enrolDelay{1000};
    std::optional<PendingEnrolment> pending;
    // Keys taken so far, so that each one is new.
    int enrolled = 0;
    std::vector<std::uint8_t> masterKey;
};

} // namespace zrt::sim
