// zrt as a script runs it: the real executable against the real simulator on a pseudo-terminal.
// Every run gets a data folder and a settings file of its own (a temporary folder, filled with
// the shipped ZRT.ini), so that no test reads or writes the user's.
#pragma once

#include "SimProcess.h"

#include <QJsonObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zrt::cli {

struct ZrtRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs zrt with `arguments` (plus --data-dir and --settings of the test, unless given) and waits
// for its end.
ZrtRun Zrt(QStringList arguments, const QProcessEnvironment& environment = {});
// The folder every run of this test program uses as its data folder.
QString TestDataFolder();
// The zrt executable under test.
QString ZrtExecutable();

QJsonObject Json(const ZrtRun& run);
// Each non-empty line of standard output as a JSON object.
std::vector<QJsonObject> JsonLines(const ZrtRun& run);

// A simulator that answers at once, for a test that is about zrt and not about the wire.
class Simulator {
public:
    explicit Simulator(QStringList arguments = {});
    QString Port() const { return process_.LinkPath(); }
    int Stop() { return process_.Stop(); }

private:
    testsim::SimProcess process_;
};

} // namespace zrt::cli
