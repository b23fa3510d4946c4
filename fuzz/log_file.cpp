// "Log.csv": any bytes loaded as the event log file. Every row that loads is saved again and
// must load back the same, unless the saved Windows-1251 bytes happen to be valid UTF-8 and are
// taken for a UTF-8 copy (the file carries no mark of its code page).
#include "FuzzTarget.h"
#include "ScratchFile.h"

#include "CodePage.h"
#include "EventLogFile.h"

#include <QFile>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zrt::events;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const LoadedEventLog loaded = LoadEventLog(zrt::fuzz::WriteScratchFile("Log.csv", bytes));
    QString error;
    const QString copy = zrt::fuzz::WriteScratchFile("Log-copy.csv", {});
    if (!SaveEventLog(copy, loaded.rows, &error))
        return 0;
    const LoadedEventLog again = LoadEventLog(copy);
    QFile saved(copy);
    if (loaded.rows.empty() || !saved.open(QIODevice::ReadOnly) ||
        zrt::platform::IsUtf8Copy(saved.readAll()))
        return 0;
    if (!again.problem.isEmpty() || again.rows != loaded.rows)
        std::abort();
    return 0;
}
