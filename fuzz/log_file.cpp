// "Log.csv": any bytes read as the event log file. Every row that reads is written again and
// must read back the same, unless the written Windows-1251 bytes happen to be valid UTF-8 and
// are taken for a UTF-8 copy (the file carries no mark of its code page).
#include "FuzzTarget.h"

#include "events/core/EventLogFile.h"
#include "platform/CodePage.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zrt::events;
    const QString name = QStringLiteral("Log.csv");
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const LoadedEventLog loaded = DecodeEventLog(bytes, name);
    QString error;
    const std::optional<QByteArray> written = EncodeEventLog(loaded.rows, &error);
    if (!written || loaded.rows.empty() || zrt::platform::IsUtf8Copy(*written))
        return 0;
    const LoadedEventLog again = DecodeEventLog(*written, name);
    if (!again.problem.isEmpty() || again.rows != loaded.rows)
        std::abort();
    return 0;
}
