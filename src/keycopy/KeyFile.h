// The key file (".zrt"): a header line, a column title, and one line per occupied position whose
// status and key bytes are scrambled with a random byte per line and guarded by a sum and an xor.
#pragma once

#include "keycopy/MemoryBuffer.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

namespace zrt::keycopy {

// Constants of the file format: writing and reading must use the same, so they never change.
inline constexpr int ScrambleRotateLeft = 3;  // R1
inline constexpr int ScrambleRotateRight = 5; // R2
inline constexpr std::uint8_t ScrambleMask = 0x5A;

inline constexpr char KeyFileHeader[] = "V13 Tessan -> File Of Key";
inline constexpr char KeyFileColumns[] = "NomberKey; KeyData";
inline constexpr int ScrambledFromVersion = 0x13;

std::uint8_t ScrambleByte(std::uint8_t x, std::uint8_t k);
std::uint8_t UnscrambleByte(std::uint8_t y, std::uint8_t k);

// Draws the per-line random byte, 0 to 254.
using RandomByteSource = std::function<std::uint8_t()>;
RandomByteSource ClockSeededRandomBytes();

// The whole file as it is written: CR LF line ends, ASCII only.
QByteArray WriteKeyFile(const MemoryBuffer& buffer, const RandomByteSource& randomByte);

// Adds the file's keys to the buffer. On a malformed or damaged file the buffer is cleared and
// false is returned: half a file of keys must never pass for a good load.
bool ReadKeyFile(const QByteArray& content, MemoryBuffer& buffer);

// File operations behind the buffer buttons. Both raise a KeyCopyError: an input/output failure
// with its reason (the buffer or the old file left as they were), or "Грешка във Файла!" after
// a failed load has cleared the buffer. Saving replaces the file only once it is fully written.
void SaveKeyFile(const QString& path, const MemoryBuffer& buffer);
void LoadKeyFile(const QString& path, MemoryBuffer& buffer);

inline const QString KeyFileErrorText = QStringLiteral("Грешка във Файла!");

} // namespace zrt::keycopy
