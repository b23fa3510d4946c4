/*
 * Keeps the controller's events in a ring of fixed slots, with a queue of the slot addresses not
 * yet delivered. Events enter through Add, which packs them into the slot at the pointer; RecordAt
 * builds the answer for a slot, and TakeNewEvents empties the queue from its oldest end.
 * Controller time is the system clock plus an offset that SetClock changes. Door events are
 * written late, by CatchUpDoorEvents, so it has to run before a read that should include them.
 */
#include "EventMemory.h"

#include <ctime>

namespace zrt::sim {

namespace {

constexpr std::uint8_t Marker = 0xA5;
constexpr std::uint8_t NoRecord = 0xFF;

// The weight is an entry's share in the random mix of Fill. The door cycle runs in fixed order and
// ignores it.
struct CodeWeight {
    std::uint8_t code;
    int weight;
    bool withKey;
};

// What a door of an office sees over weeks: mostly keys and door states, a few refused keys,
// alarms and programming.
constexpr std::array<CodeWeight, 24> FillMix{{
    {0x01, 30, true}, {0x00, 14, true}, {0x30, 10, false}, {0x31, 10, false}, {0x32, 6, false},
    {0x33, 6, false}, {0x34, 3, false}, {0x35, 3, false},  {0x11, 3, true},   {0x10, 2, true},
    {0x13, 1, true},  {0x15, 1, true},  {0x42, 2, false},  {0x43, 1, false},  {0x44, 1, false},
    {0x47, 1, false}, {0x40, 1, false}, {0x21, 1, false},  {0x24, 1, true},   {0x22, 1, true},
    {0x26, 1, true},  {0x54, 1, true},  {0x56, 1, true},   {0x57, 1, false},
}};

// A person opening the door from outside: key, unlock, open, close, lock.
constexpr std::array<CodeWeight, 5> DoorCycle{
    {{0x01, 1, true}, {0x32, 1, false}, {0x30, 1, false}, {0x31, 1, false}, {0x33, 1, false}}};

constexpr int HighestFillKey = 60;

// Reads the fields as local time, the reverse of ToEventTime; the -1 lets mktime work out whether
// daylight saving applies.
std::chrono::system_clock::time_point FromEventTime(const EventTime& time) {
    std::tm parts{};
    parts.tm_year = time.year - 1900;
    parts.tm_mon = time.month - 1;
    parts.tm_mday = time.day;
    parts.tm_hour = time.hours;
    parts.tm_min = time.minutes;
    parts.tm_sec = time.seconds;
    parts.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&parts));
}

} // namespace

EventTime ToEventTime(std::chrono::system_clock::time_point at) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    return EventTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                     parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

// Year takes 7 bits, month 4, day 5, hours 5, minutes 6 and half seconds 5, with month and minutes
// split across bytes. 2024-03-07 14:35:50 packs to 30 67 74 79. Seven bits hold the years 2000 to
// 2127.
std::array<std::uint8_t, 4> PackEventTime(const EventTime& time) {
    const int year = time.year - 2000;
    return {static_cast<std::uint8_t>((year << 1) | (time.month >> 3)),
            static_cast<std::uint8_t>(((time.month & 7) << 5) | time.day),
            static_cast<std::uint8_t>((time.hours << 3) | (time.minutes >> 3)),
            static_cast<std::uint8_t>(((time.minutes & 7) << 5) | (time.seconds / 2))};
}

void EventMemory::Add(std::uint8_t code, std::uint16_t key, const EventTime& when) {
    Stored& stored = records_[static_cast<std::size_t>(pointer_)];
    stored.written = true;
    const auto packed = PackEventTime(when);
    std::copy(packed.begin(), packed.end(), stored.bytes.begin());
    stored.bytes[4] = code;
    stored.bytes[5] = static_cast<std::uint8_t>(key >> 8);
    stored.bytes[6] = static_cast<std::uint8_t>(key & 0xFF);
    // Queued addresses are consecutive and end just before the pointer, so a full queue starts
    // with the slot just overwritten. Dropping that entry keeps an address from being queued
    // twice.
    if (static_cast<int>(undelivered_.size()) == RecordCount)
        undelivered_.pop_front();
    undelivered_.push_back(pointer_);
    pointer_ = (pointer_ + 1) % RecordCount;
}

EventMemory::Record EventMemory::RecordAt(int address) const {
    Record record;
    record.fill(NoRecord);
    // The address goes in before the range check, so one past the end is still echoed: 10002
    // answers 27 12 and then FF bytes.
    record[0] = static_cast<std::uint8_t>((address >> 8) & 0xFF);
    record[1] = static_cast<std::uint8_t>(address & 0xFF);
    if (address < 0 || address >= RecordCount)
        return record;
    const Stored& stored = records_[static_cast<std::size_t>(address)];
    if (!stored.written)
        return record;
    record[2] = Marker;
    std::copy(stored.bytes.begin(), stored.bytes.end(), record.begin() + 3);
    return record;
}

// The reply is 20 bytes whatever the queue holds; with one event waiting, its record is followed
// by ten FF bytes.
std::vector<std::uint8_t> EventMemory::TakeNewEvents() {
    std::vector<std::uint8_t> data;
    std::vector<int> taken;
    for (int i = 0; i < 2; ++i) {
        Record record;
        record.fill(NoRecord);
        if (!undelivered_.empty()) {
            taken.push_back(undelivered_.front());
            record = RecordAt(undelivered_.front());
            undelivered_.pop_front();
        }
        data.insert(data.end(), record.begin(), record.end());
    }
    // The callback runs after the addresses have left the queue, and not at all when there was
    // nothing to take.
    if (handedOut && !taken.empty())
        handedOut(taken);
    return data;
}

// Drops from the oldest end. A negative count empties the queue, and one above its size changes
// nothing.
void EventMemory::KeepUndelivered(int count) {
    while (static_cast<int>(undelivered_.size()) > std::max(count, 0))
        undelivered_.pop_front();
}

EventTime EventMemory::Now() const {
    return ToEventTime(SystemClock::now() + clockOffset_);
}

void EventMemory::SetClock(const EventTime& time) {
    // Keeping the difference rather than the time itself lets the clock run on. Records already
    // written keep their stamps.
    clockOffset_ =
        std::chrono::duration_cast<std::chrono::seconds>(FromEventTime(time) - SystemClock::now());
}

// Restarting the door clock here means no events are made up for the time before the call.
void EventMemory::SetDoorEventRate(double perMinute) {
    doorEventsPerMinute_ = perMinute;
    doorClock_ = std::chrono::steady_clock::now();
}

void EventMemory::CatchUpDoorEvents() {
    if (doorEventsPerMinute_ <= 0.0)
        return;
    // At 12 events a minute the interval is 5 seconds; the check above keeps a zero rate out of
    // the division.
    const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(60.0 / doorEventsPerMinute_));
    const auto now = std::chrono::steady_clock::now();
    std::uniform_int_distribution<int> keys(1, HighestFillKey);
    // The door clock moves by whole intervals, not to the present, so the remainder counts towards
    // the next call. With a 5 second interval, 13 seconds yield two events and leave 3 over.
    while (doorClock_ + interval <= now) {
        doorClock_ += interval;
        const CodeWeight& step = DoorCycle[static_cast<std::size_t>(doorStep_)];
        doorStep_ = (doorStep_ + 1) % static_cast<int>(DoorCycle.size());
        // The steady clock tells how long ago the event fell due, and that age is taken off the
        // controller's time: 8 and 3 seconds in the same example.
        const auto at = SystemClock::now() + clockOffset_ -
                        std::chrono::duration_cast<SystemClock::duration>(now - doorClock_);
        Add(step.code, step.withKey ? static_cast<std::uint16_t>(keys(doorRandom_)) : 0,
            ToEventTime(at));
    }
}

void EventMemory::Fill(int count, int fresh, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> gapSeconds(20, 900);
    std::uniform_int_distribution<int> keys(1, HighestFillKey);
    int total = 0;
    for (const CodeWeight& entry : FillMix)
        total += entry.weight;
    std::uniform_int_distribution<int> pick(0, total - 1);

    // All gaps are drawn first, because their sum decides how far back the first event must start
    // for the last to land on the present.
    std::vector<int> gaps(static_cast<std::size_t>(std::max(count, 0)));
    long long span = 0;
    for (int& gap : gaps)
        span += gap = gapSeconds(random);
    auto at = SystemClock::now() + clockOffset_ - std::chrono::seconds(span);
    for (const int gap : gaps) {
        at += std::chrono::seconds(gap);
        // Walks the table, taking off weights until the number falls inside an entry: 35 less 30
        // leaves 5, below 14, so the second entry is chosen. Picks stay below the total, so the
        // walk ends within the table.
        int chosen = pick(random);
        const CodeWeight* entry = FillMix.data();
        while (chosen >= entry->weight) {
            chosen -= entry->weight;
            ++entry;
        }
        Add(entry->code, entry->withKey ? static_cast<std::uint16_t>(keys(random)) : 0,
            ToEventTime(at));
    }
    // This trims the whole queue, so events that were waiting before the fill count as older ones
    // and go first.
    KeepUndelivered(fresh);
}

} // namespace zrt::sim
