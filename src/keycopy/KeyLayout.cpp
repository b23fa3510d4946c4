#include "keycopy/KeyLayout.h"

#include "keycopy/KeyCopyError.h"
#include "keycopy/KeyCopyTexts.h"

#include <array>

namespace zrt::keycopy {

namespace {

constexpr int KeyMemorySize = 0x10000;

int ParseField(const QString& text, const QString& label) {
    bool isNumber = false;
    const int value = text.trimmed().toInt(&isNumber, 10);
    if (!isNumber)
        throw KeyCopyError(QStringLiteral("Полето „%1“ трябва да съдържа цяло десетично число, "
                                          "а съдържа „%2“!")
                               .arg(label, text));
    return value;
}

} // namespace

QString InterfaceName(InterfaceType type) {
    switch (type) {
    case InterfaceType::Kelvo:
        return QStringLiteral("Kelvo");
    case InterfaceType::Rasmi:
        return QStringLiteral("Rasmi");
    case InterfaceType::Tendu:
        return QStringLiteral("Tendu");
    }
    return {};
}

int KeyLength(InterfaceType type) {
    return type == InterfaceType::Tendu ? 16 : 8;
}

int WordsPerKey(InterfaceType type) {
    return KeyLength(type) / 2;
}

// Tendu key 3, word 1 lies at 2 * 16 + 2 = 34.
int KeyWordAddress(InterfaceType type, int keyNumber, int word) {
    return (keyNumber - 1) * KeyLength(type) + 2 * word;
}

std::uint8_t StatusAddress(int keyNumber) {
    return static_cast<std::uint8_t>((keyNumber - 1) % 256);
}

int CheckLineByteCount(InterfaceType type) {
    return type == InterfaceType::Rasmi ? 7 : 1;
}

std::optional<int> CapacityFromCode(std::uint8_t code) {
    constexpr std::array<int, 7> Capacities{16, 32, 64, 128, 256, 512, 999};
    if (code >= Capacities.size())
        return std::nullopt;
    return Capacities[code];
}

TransferRun ParseTransferRun(const QString& keyStartText, const QString& bufferStartText,
                             const QString& countText) {
    TransferRun run;
    run.bufferStart =
        ParseField(bufferStartText, QStringLiteral("Стартов номер на ключ в буферната памет"));
    run.keyStart =
        ParseField(keyStartText, QStringLiteral("Стартов номер на ключ в заключващата система"));
    run.count = ParseField(countText, QStringLiteral("Брой ключове"));

    if (run.bufferStart < 1 || run.bufferStart >= 1000)
        throw KeyCopyError(texts::BufferStart);
    // Position 999 is the last one: start 990 takes a count of 10 but not 11. The sum is widened
    // so that a huge count cannot overflow it.
    if (static_cast<long long>(run.bufferStart) + run.count > 1000)
        throw KeyCopyError(texts::BufferCount);
    if (run.keyStart < 1)
        throw KeyCopyError(texts::SystemStart);
    return run;
}

void CheckCapacity(const TransferRun& run, int capacity) {
    if (capacity < run.keyStart)
        throw KeyCopyError(texts::SystemStart);
    // With a capacity of 64, start 1 and count 64 pass (65 < 65 is false), while start 2 with the
    // same count raises.
    if (static_cast<long long>(capacity) + 1 < static_cast<long long>(run.keyStart) + run.count)
        throw KeyCopyError(texts::SystemCount);
}

void CheckKeyMemoryRange(const TransferRun& run, InterfaceType type) {
    // 65536 bytes hold 8192 keys of 8 bytes or 4096 keys of 16.
    CheckCapacity(run, KeyMemorySize / KeyLength(type));
}

} // namespace zrt::keycopy
