#include "SimulatedController.h"

#include "protocol/FrameCodec.h"

#include <QFile>

namespace zrt::keycopy::testing {

std::vector<std::uint8_t> KeyDump::Key(int keyNumber) const {
    const auto found = keys.find(keyNumber);
    return found != keys.end() ? found->second
                               : std::vector<std::uint8_t>(static_cast<std::size_t>(keyLength), 0);
}

std::optional<KeyDump> ReadKeyDump(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    KeyDump dump;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // Skips lines without exactly two fields, such as the empty one after the last line break.
        if (fields.size() != 2)
            continue;
        const auto bytes = protocol::HexToBytes(fields[1].toStdString());
        // The key length is a decimal number taken from the text itself, so this branch comes
        // first and does not depend on the hex decoding.
        if (fields[0] == "key-length")
            dump.keyLength = fields[1].toInt();
        else if (fields[0] == "internal" && bytes && bytes->size() == 256)
            std::copy(bytes->begin(), bytes->end(), dump.internal.begin());
        else if (bytes)
            dump.keys[fields[0].toInt()] = *bytes;
    }
    return dump;
}

SimulatedController::SimulatedController(const QStringList& arguments)
    : dumpPath_(folder_.filePath("keys.txt")),
      simulator_(std::make_unique<testsim::SimProcess>(arguments +
                                                       QStringList{"--dump-keys", dumpPath_})) {
    if (simulator_->IsReady() &&
        port_.open(simulator_->LinkPath().toStdString(), platform::KeyCopyLine))
        port_.setTimeouts(platform::KeyCopyTimeouts);
}

QString SimulatedController::ErrorText() const {
    // When the simulator is not ready the port was never opened, so the port's own error would say
    // nothing useful.
    if (!simulator_->IsReady())
        return simulator_->ErrorText();
    return QString::fromStdString(port_.lastErrorText());
}

std::optional<KeyDump> SimulatedController::StopAndDump() {
    port_.close();
    if (simulator_->Stop() != 0)
        return std::nullopt;
    return ReadKeyDump(dumpPath_);
}

} // namespace zrt::keycopy::testing
