/*
 * Builds the starting key memory from the command line and, at the end of a run, writes the memory
 * out on request. ReadKeyMemoryOptions needs the options declared by AddKeyMemoryOptions and
 * checks them in order of dependence, since the highest number of keys follows from the key length
 * and the capacity code. The caller's memory is replaced only after the last check, so a refused
 * option leaves it as it was.
 */
#include "KeyMemoryOptions.h"

#include <QSaveFile>

namespace zrt::sim {

namespace {

// Both limits are allowed values. Text that is no int is refused like a number out of range, with
// the text in the message.
bool ReadNumber(const QCommandLineParser& parser, const QString& option, int lowest, int highest,
                int* value, QString* error) {
    bool ok = false;
    *value = parser.value(option).toInt(&ok);
    if (!ok || *value < lowest || *value > highest) {
        *error = QString("--%1: expected a whole number from %2 to %3, got '%4'")
                     .arg(option)
                     .arg(lowest)
                     .arg(highest)
                     .arg(parser.value(option));
        return false;
    }
    return true;
}

} // namespace

// A default goes through the same checks as a typed value, so it has to be valid there. dump-keys
// has none, as its absence means no dump.
void AddKeyMemoryOptions(QCommandLineParser& parser) {
    parser.addOptions({
        {"key-length", "Bytes of a key in the key memory: 8 or 16. Default 8.", "8|16", "8"},
        {"keys", "Keys stored at start, numbers 1 to N, each active. Default 0.", "N", "0"},
        {"key-form",
         "Form of the stored RFID codes: v06 (plain transponder codes) or v05 (the same codes "
         "as controllers up to V05 keep them). Default v06.",
         "v06|v05", "v06"},
        {"capacity-code",
         "Internal memory byte 01, the key capacity (0-6: 16 to 999 keys). With 16-byte keys "
         "this byte is also the status of key 2. Default 6.",
         "C", "6"},
        {"dump-keys", "On exit, write the key memory and the internal memory as text to FILE.",
         "FILE"},
    });
}

bool ReadKeyMemoryOptions(const QCommandLineParser& parser, KeyMemory& memory, QString* error) {
    int keyLength = 0;
    int capacityCode = 0;
    int keys = 0;
    if (!ReadNumber(parser, "key-length", 8, 16, &keyLength, error) ||
        !ReadNumber(parser, "capacity-code", 0, 255, &capacityCode, error))
        return false;
    // The range check lets 9 to 15 through, and this narrows it to the two lengths the key memory
    // knows.
    if (keyLength != 8 && keyLength != 16) {
        *error = "--key-length: expected 8 or 16, got '" + parser.value("key-length") + "'";
        return false;
    }
    const QString form = parser.value("key-form");
    if (form != "v06" && form != "v05") {
        *error = "--key-form: expected v06 or v05, got '" + form + "'";
        return false;
    }
    // TableKeys works from the length and the internal byte alone, so a scratch memory with just
    // these two set gives the limit for --keys. With 8-byte keys, code 0 allows 16 keys and code 7
    // allows 8192; with 16-byte keys the limit is 4096 whatever the code.
    KeyMemory probe;
    probe.keyLength = keyLength;
    probe.internal[KeyMemory::CapacityCodeAddress] = static_cast<std::uint8_t>(capacityCode);
    if (!ReadNumber(parser, "keys", 0, probe.TableKeys(), &keys, error))
        return false;
    memory = MakeKeyMemory(keyLength, keys, form == "v05" ? KeyForm::UpToV05 : KeyForm::AfterV06,
                           static_cast<std::uint8_t>(capacityCode));
    return true;
}

bool WriteKeyDumpIfAsked(const QCommandLineParser& parser, const KeyMemory& memory,
                         QString* error) {
    if (!parser.isSet("dump-keys"))
        return true;
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed write
    // leaves an existing dump untouched. The steps are joined by ||, so the first failure skips
    // the rest.
    QSaveFile file(parser.value("dump-keys"));
    const QByteArray text = QByteArray::fromStdString(KeyDumpText(memory));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        *error =
            "--dump-keys: cannot write '" + parser.value("dump-keys") + "': " + file.errorString();
        return false;
    }
    return true;
}

} // namespace zrt::sim
