#include "keycopy/MemoryBuffer.h"

#include <algorithm>

namespace zrt::keycopy {

int MemoryBuffer::UsedPositions() const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                          [](const KeyRecord& r) { return r.status != 0; }));
}

QString UsedPositionsText(int count) {
    return QStringLiteral("Заети позиции: ") + QString::number(count);
}

} // namespace zrt::keycopy
