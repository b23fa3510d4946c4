/*
 * Sets up the simulated key reader and, if asked, gives the stored keys other statuses.
 * ReadKeyTableOptions must run after the key memory has been filled, because it walks the keys
 * already in state.keys, and ReadKeyMemoryOptions replaces that memory as a whole. Reader values
 * are written as they are read, so the state is meant for use only when the result is true.
 */
#include "KeyTableOptions.h"

#include "KeyTable.h"

#include <QStringList>

namespace zrt::sim {

namespace {

// Returns false so that a caller can set the message and fail in one return statement.
bool Refuse(const QString& option, const QString& expected, const QString& text, QString* error) {
    *error = "--" + option + ": expected " + expected + ", got '" + text + "'";
    return false;
}

// Spaces around the digits are dropped, so a list such as "A0, 80" works. The length test refuses
// "A" and "0A0", which would both convert to a number.
bool ReadHexByte(const QString& option, const QString& text, std::uint8_t* value, QString* error) {
    bool ok = false;
    const uint byte = text.trimmed().toUInt(&ok, 16);
    if (!ok || text.trimmed().size() != 2)
        return Refuse(option, "two hex digits (A0)", text, error);
    *value = static_cast<std::uint8_t>(byte);
    return true;
}

// A whole number of an option, within its range.
bool ReadBounded(const QCommandLineParser& parser, const QString& option, std::pair<int, int> range,
                 int* value, QString* error) {
    bool ok = false;
    *value = parser.value(option).toInt(&ok);
    if (ok && *value >= range.first && *value <= range.second)
        return true;
    return Refuse(option,
                  QString("a whole number from %1 to %2").arg(range.first).arg(range.second),
                  parser.value(option), error);
}

} // namespace

void AddKeyTableOptions(QCommandLineParser& parser) {
    parser.addOptions({
        {"key-statuses",
         "Status bytes of the keys stored at start, in turn from key 1 and repeated "
         "(A0 active, 80 barred, C0 barred from outside, E0 barred from inside, 00 free; with "
         "8-byte keys the status is key byte 7). Default: as stored.",
         "HH[,HH...]"},
        {"key-type", "Type byte reported with every stored key (6D, 6E). Default 01.", "HH", "01"},
        {"presented-key",
         "Key number of the key held at the reader, which 6E identifies. "
         "Default 1.",
         "N", "1"},
        {"enrol-delay",
         "Milliseconds after 63, 64 or 66 until a new key is touched to the reader; it is "
         "taken before the next command is served. Default 1000.",
         "MS", "1000"},
    });
}

// The presented key may lie beyond the table, for example 5000 with 999 positions; ReportedType
// and ReportedStatus then both give 00.
bool ReadKeyTableOptions(const QCommandLineParser& parser, ControllerState& state, QString* error) {
    KeyReader& reader = state.reader;
    int number = 0;
    if (!ReadHexByte("key-type", parser.value("key-type"), &reader.keyType, error) ||
        !ReadBounded(parser, "presented-key", {1, 6400}, &reader.presentedKey, error) ||
        !ReadBounded(parser, "enrol-delay", {0, 600'000}, &number, error))
        return false;
    // The option is read into a plain int first because enrolDelay is a duration.
    reader.enrolDelay = std::chrono::milliseconds(number);
    // Without the option the statuses stay as the key memory has them.
    if (!parser.isSet("key-statuses"))
        return true;
    std::vector<std::uint8_t> statuses;
    // Splitting an empty value still yields one empty piece, which ReadHexByte refuses, so the
    // list holds at least one status when the loop below divides by its size. The whole list is
    // parsed before a key is changed, so one bad entry leaves the statuses alone.
    for (const QString& text : parser.value("key-statuses").split(',')) {
        std::uint8_t status = 0;
        if (!ReadHexByte("key-statuses", text, &status, error))
            return false;
        statuses.push_back(status);
    }
    // Counts the stored keys met so far, not key numbers, so an empty position uses up no status.
    // With A0,80 and three stored keys, the indexes 0, 1 and 2 mod 2 give A0, 80, A0.
    int stored = 0;
    for (int key = 1; key <= state.keys.TableKeys(); ++key)
        if (state.keys.IsStored(key))
            SetStatus(state.keys, key,
                      statuses[static_cast<std::size_t>(stored++) % statuses.size()]);
    return true;
}

} // namespace zrt::sim
