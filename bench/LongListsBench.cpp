// Enters 100,000 elements into each list through the window's handlers, then intersects and
// clears both lists, and reports the slowest single handler call, the slowest repaint that
// followed one, and the heap in use before and after.
// Then pastes as many numbers as a list into a fresh window and compares the time per element with
// the one-by-one entries, and reports the longest pass of the event loop during the paste.
// Usage: long_lists_bench [count] [equal]   ("equal": every element of both lists is 7)
#include "Application.h"
#include "Unit1.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

struct Slowest {
    double handlerMs = 0;
    const char* handler = "";
    double repaintMs = 0;
    double edit1TotalMs = 0; // all Edit1KeyPress calls together
};

std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}

template <class Call> void Timed(Slowest& slowest, const char* name, Call&& call) {
    QElapsedTimer timer;
    timer.start();
    call();
    const double handlerMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (std::strcmp(name, "Edit1KeyPress") == 0) {
        slowest.edit1TotalMs += handlerMs;
    }
    if (handlerMs > slowest.handlerMs) {
        slowest.handlerMs = handlerMs;
        slowest.handler = name;
    }
    timer.restart();
    QApplication::processEvents();
    slowest.repaintMs =
        std::max(slowest.repaintMs, static_cast<double>(timer.nsecsElapsed()) / 1e6);
}

// Pastes count numbers as a list into Edit1 of a fresh window and returns the milliseconds it
// took in all, and the longest single pass of the event loop meanwhile.
std::pair<double, double> TimePaste(int count) {
    QString text;
    for (int i = 0; i < count; ++i) {
        text += QString::number(i * 7 % count) + QLatin1Char('\n');
    }
    QGuiApplication::clipboard()->setText(text);
    TForm1 form;
    form.show();
    QApplication::processEvents();

    QElapsedTimer total;
    total.start();
    QElapsedTimer pass;
    pass.start();
    form.Edit1PasteAsList(); // the first batch runs at once, as from the menu item
    double longest = static_cast<double>(pass.nsecsElapsed()) / 1e6;
    while (form.Pasting()) {
        pass.restart();
        QApplication::processEvents();
        longest = std::max(longest, static_cast<double>(pass.nsecsElapsed()) / 1e6);
    }
    const double totalMs = static_cast<double>(total.nsecsElapsed()) / 1e6;
    if (form.Label2->text().isEmpty()) {
        std::fprintf(stderr, "the paste entered nothing\n");
    }
    return {totalMs, longest};
}

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    // "equal": every element of both lists is the same value, the most pairs there can be.
    const bool allEqual = argc > 2 && std::string(argv[2]) == "equal";
    TApplication app(argc, argv);
    const std::size_t heapAtStart = HeapInUse();
    {
        TForm1 form;
        form.show();
        QApplication::processEvents();
        const std::size_t heapBefore = HeapInUse();

        Slowest slowest;
        for (int i = 0; i < count; ++i) {
            form.Edit1->setText(QString::number(allEqual ? 7 : i * 7 % count));
            Timed(slowest, "Edit1KeyPress", [&] {
                QChar key(13);
                form.Edit1KeyPress(key);
            });
            form.Edit2->setText(QString::number(allEqual ? 7 : -(i * 13 % count)));
            Timed(slowest, "Edit2KeyPress", [&] {
                QChar key(13);
                form.Edit2KeyPress(key);
            });
        }
        const std::size_t heapFull = HeapInUse();
        Timed(slowest, "Button4Click", [&] { form.Button4Click(); });
        Timed(slowest, "Button5Click", [&] { form.Button5Click(); });
        Timed(slowest, "Button6Click", [&] { form.Button6Click(); });
        const std::size_t heapAfter = HeapInUse();

        std::printf("elements per list        %d%s\n", count, allEqual ? ", all equal" : "");
        std::printf("slowest handler call     %.2f ms (%s)\n", slowest.handlerMs, slowest.handler);
        std::printf("slowest repaint after    %.2f ms\n", slowest.repaintMs);
        std::printf("heap in use before       %zu bytes\n", heapBefore);
        std::printf("heap in use, lists full  %zu bytes\n", heapFull);
        std::printf("heap in use after clears %zu bytes (%+lld against before)\n", heapAfter,
                    static_cast<long long>(heapAfter) - static_cast<long long>(heapBefore));

        ClearList(L1);
        ClearList(L2);
        const auto [pasteMs, longestPassMs] = TimePaste(count);
        const double typedPerElement = slowest.edit1TotalMs * 1e3 / count;
        const double pastedPerElement = pasteMs * 1e3 / count;
        std::printf("Edit1KeyPress one by one %.3f us per element\n", typedPerElement);
        std::printf(
            "paste as a list          %.3f us per element (%.0f times faster, goal >= 50)\n",
            pastedPerElement, typedPerElement / pastedPerElement);
        std::printf("longest event-loop pass during the paste %.2f ms (goal <= 50)\n",
                    longestPassMs);
    }
    std::printf("heap in use at start     %zu bytes, at end %zu bytes\n", heapAtStart, HeapInUse());
    return 0;
}
