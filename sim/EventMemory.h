// The controller's event memory: records at addresses 0 to 10001, the pointer where the next
// event is written (it wraps to 0 after the last record), and the queue of events not yet handed
// out by 31. Events carry the controller's local date and time packed as the record does.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace zrt::sim {

// A date and time as a record holds it (seconds are kept to even numbers).
struct EventTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

class EventMemory {
public:
    static constexpr int RecordCount = 10002;
    static constexpr std::size_t RecordBytes = 10;
    using Record = std::array<std::uint8_t, RecordBytes>;

    // Writes an event at the pointer and moves the pointer on; the event joins the undelivered
    // queue (the oldest undelivered event is lost once the memory has wrapped over it).
    void Add(std::uint8_t code, std::uint16_t key, const EventTime& when);
    // The same, stamped with the controller's clock.
    void Add(std::uint8_t code, std::uint16_t key) { Add(code, key, Now()); }

    // The record at an address as 32 answers it: address, A5 and the event, or the address and
    // FF bytes where no event was ever written (and for an address past the memory).
    Record RecordAt(int address) const;
    // 31: the next two undelivered records, each FF FF … when there is none.
    std::vector<std::uint8_t> TakeNewEvents();
    int Pointer() const { return pointer_; }
    int Undelivered() const { return static_cast<int>(undelivered_.size()); }
    // Events marked delivered: only the last `count` written stay in the queue.
    void KeepUndelivered(int count);

    // The controller's clock: the computer's local time moved by what the program set.
    EventTime Now() const;
    void SetClock(const EventTime& time);

    // Door traffic while the simulator runs: this many door events a minute, written when a
    // command of the event memory arrives, each at the moment it would have happened.
    void SetDoorEventRate(double perMinute);
    void CatchUpDoorEvents();

    // A fault for tests: the record read at this address answers with the following address.
    std::optional<int> misaddressed;
    // Told the addresses of the records each 31 reply hands out, as it takes them.
    std::function<void(const std::vector<int>& addresses)> handedOut;

    // Fills `count` events ending now: a mix of keys at the door, door states, alarms and
    // programming, with key numbers 1 to 60, a few minutes apart; the last `fresh` stay new.
    void Fill(int count, int fresh, std::uint64_t seed);

private:
    struct Stored {
        bool written = false;
        std::array<std::uint8_t, 7> bytes{}; // date and time (4), code, key (2)
    };
    using SystemClock = std::chrono::system_clock;

    std::vector<Stored> records_ = std::vector<Stored>(RecordCount);
    int pointer_ = 0;
    std::deque<int> undelivered_;
    std::chrono::seconds clockOffset_{0};
    double doorEventsPerMinute_ = 0.0;
    std::chrono::steady_clock::time_point doorClock_{};
    int doorStep_ = 0;
    std::mt19937 doorRandom_{7};
};

EventTime ToEventTime(std::chrono::system_clock::time_point at);
// The four date and time bytes of a record.
std::array<std::uint8_t, 4> PackEventTime(const EventTime& time);

} // namespace zrt::sim
