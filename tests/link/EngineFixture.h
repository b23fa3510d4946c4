// Shared pieces of the engine tests: a main window stand-in that records what the link asked of
// it, waiting while the main thread serves the hand-offs, and history lines with their time
// stamps taken out.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <thread>

#include "LinkWatch.h"
#include "link/core/CommHistory.h"
#include "link/core/CommLink.h"

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}

namespace zrt::link::test {

// Serves the main thread's events until the condition holds or the time is up.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > limit.count()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Serves the main thread's events for a while.
inline void ServeFor(std::chrono::milliseconds time) {
    WaitUntil([] { return false; }, time);
}

// A history line with its date and time replaced by "T", so that tests compare the rest.
inline QString WithoutStamp(const QString& line) {
    const qsizetype tagEnd = line.indexOf(QStringLiteral(": "));
    if (tagEnd < 0) {
        return line;
    }
    const qsizetype stampEnd = line.indexOf(QStringLiteral(" :"), tagEnd + 2);
    if (stampEnd < 0 || stampEnd - (tagEnd + 2) < 8) {
        return line;
    }
    return line.left(tagEnd + 2) + u'T' + line.mid(stampEnd);
}

inline QStringList Shapes(const CommHistory& history, int from = 0) {
    QStringList shapes;
    for (int index = from; index < history.Count(); ++index) {
        shapes << WithoutStamp(history.Line(index));
    }
    return shapes;
}

} // namespace zrt::link::test
