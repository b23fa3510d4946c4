/*
 * Renders the configuration as text and saves it through QSaveFile, keeping a copy of what was
 * last saved so that Update can skip needless writes.
 */
#include "RegisterDump.h"

#include <QSaveFile>
#include <cstdio>

namespace zrt::sim {

namespace {

// Pads with zeros to the given width: 5 with two digits gives "05".
std::string Hex(unsigned value, int digits) {
    char text[8];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

} // namespace

std::string ConfigurationDumpText(const Configuration& configuration) {
    std::string text = "clock " + ClockTimeText(configuration.clock.Now()) + "\n";
    text += "problems " + Hex(configuration.problems, 4) + "\n";
    text += "max-cycles " + Hex(configuration.maximumCycles, 4) + "\n";
    for (int r = ConfigurationRegisters::First; r <= ConfigurationRegisters::Last; ++r)
        text +=
            Hex(static_cast<unsigned>(r), 2) + " " + Hex(configuration.registers.Read(r), 2) + "\n";
    return text;
}

bool RegisterDump::Write(const Configuration& configuration, std::string* error) {
    if (path_.empty())
        return true;
    QSaveFile file(QString::fromStdString(path_));
    const QByteArray text = QByteArray::fromStdString(ConfigurationDumpText(configuration));
    // The text goes to a temporary file that commit renames over the target, so a failure before
    // that leaves the old file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        *error =
            "--dump-registers: cannot write '" + path_ + "': " + file.errorString().toStdString();
        return false;
    }
    // Remembered only after a successful commit, so a failed write is tried again at the next
    // Update.
    written_ = configuration;
    return true;
}

bool RegisterDump::Update(const Configuration& configuration, std::string* error) {
    if (written_ == configuration)
        return true;
    return Write(configuration, error);
}

} // namespace zrt::sim
