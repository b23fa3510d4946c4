// Prints how the communication history and its window cope with a long run: the cost of one
// append, the time to bring 100,000 lines into the window, and the time the window then takes
// for another batch of lines, to repaint and to scroll; the time to drop the oldest lines at the
// history's capacity with the window open. First, the memory that a day of a line that keeps
// writing takes (2,000,000 lines, the window closed). Runs on the offscreen platform unless a
// display is given.
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <cstdio>
#include <malloc.h>

#include "link/core/CommHistory.h"
#include "link/core/HistoryLines.h"
#include "link/ui/HistoryWindow.h"

namespace {

double Milliseconds(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// Heap in use, in MiB: unlike the resident size it falls again when memory is freed, so runs
// in one process can be compared.
double HeapInUseMiB() {
    const struct mallinfo2 heap = mallinfo2();
    return double(heap.uordblks + heap.hblkhd) / 1048576.0;
}

// A reply line as the link writes it, a moment a millisecond later each.
zrt::link::HistoryLine Line(int i) {
    static const zrt::link::HistoryTime start = zrt::link::HistoryNow();
    return zrt::link::ReceiveLine(start + i, i % 1000, "55A52D0C0C056359");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    constexpr int Lines = 100000;
    constexpr int Batch = 1000;

    // More than a day of an IButton line that re-detects its type (some 20 lines a second),
    // the window closed: kept whole, as a history without a bound would, and with the bound.
    constexpr int LongRun = 2000000;
    for (const int capacity : {LongRun + 1, zrt::link::CommHistory::DefaultCapacity}) {
        const double heapBefore = HeapInUseMiB();
        QElapsedTimer timer;
        timer.start();
        zrt::link::CommHistory longRun(nullptr, capacity);
        for (int i = 0; i < LongRun; ++i) {
            longRun.Append(Line(i));
        }
        std::printf("history of capacity %d: %d lines appended in %.0f ms, %d kept, heap in use "
                    "%.1f MiB more\n",
                    capacity, LongRun, Milliseconds(timer), longRun.Count(),
                    HeapInUseMiB() - heapBefore);
    }

    zrt::link::CommHistory history;
    zrt::link::TForm31 window(history);
    window.show();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Lines; ++i) {
        history.Append(Line(i));
    }
    std::printf("history: %d appends with the window open, %.3f us each\n", Lines,
                Milliseconds(timer) * 1000.0 / Lines);

    timer.restart();
    window.Flush();
    QCoreApplication::processEvents();
    std::printf("window: %d lines shown in %.1f ms\n", Lines, Milliseconds(timer));

    auto* memo = window.findChild<QPlainTextEdit*>("Memo1");
    timer.restart();
    for (int i = 0; i < Batch; ++i) {
        history.Append(Line(i));
    }
    window.Flush();
    QCoreApplication::processEvents();
    std::printf("window: a batch of %d more lines on top of %d in %.1f ms\n", Batch, Lines,
                Milliseconds(timer));

    timer.restart();
    memo->verticalScrollBar()->setValue(0);
    memo->repaint();
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum() / 2);
    memo->repaint();
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
    memo->repaint();
    std::printf("window: three scroll jumps with repaint over %d lines in %.1f ms\n", Lines + Batch,
                Milliseconds(timer));

    // At the capacity with the window open: the oldest tenth goes, from the history and the view.
    {
        zrt::link::CommHistory capped(nullptr, Lines);
        zrt::link::TForm31 cappedWindow(capped);
        cappedWindow.show();
        for (int i = 0; i < Lines; ++i) {
            capped.Append(Line(i));
        }
        cappedWindow.Flush();
        QCoreApplication::processEvents();
        timer.restart();
        for (int i = 0; i < Batch; ++i) {
            capped.Append(Line(i));
        }
        cappedWindow.Flush();
        QCoreApplication::processEvents();
        std::printf("window: at a capacity of %d lines, %lld oldest dropped and a batch of %d "
                    "shown in %.1f ms\n",
                    Lines, static_cast<long long>(capped.DroppedLines()), Batch,
                    Milliseconds(timer));
    }

    return 0;
}
