// The ".zrt" key file: any bytes loaded into the buffer. A load either takes the whole file or
// leaves the buffer empty; a file that loaded is written again and must read back the same.
#include "FuzzTarget.h"

#include "keycopy/KeyFile.h"
#include "keycopy/MemoryBuffer.h"

#include <QByteArray>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zrt::keycopy;
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    MemoryBuffer buffer;
    if (!ReadKeyFile(content, buffer))
        return 0;
    std::uint8_t next = 0;
    const QByteArray written = WriteKeyFile(buffer, [&next] { return next++ % 255; });
    MemoryBuffer again;
    if (!ReadKeyFile(written, again))
        std::abort();
    for (int position = 1; position <= MemoryBuffer::Positions; ++position)
        if (buffer.at(position).status != 0 && !(again.at(position) == buffer.at(position)))
            std::abort();
    return 0;
}
