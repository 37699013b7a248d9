// What the window's slices cost its long work, and what a paste costs against reading and
// converting its text. At 10^6 and 10^7 elements per list (or the counts given), in one run:
//  - a paste, an intersection and a copy as a list, each from the menu item or the button to the
//    shown result, through the window; against the same task done whole, by the same model and
//    text functions, with no window, no slices and no progress window (goal: at most 1.25 times);
//  - the window's paste against a minimal Qt program's read of the same clipboard plus
//    std::from_chars of its text into a vector (goal: at most 2 times);
//  - resident memory: after both pastes, in bytes an element over the start (goal: at most 40 at
//    10^7 elements and more), and the peak against the memory at rest after both pastes and an
//    intersection (goal: at most 1.25 times).
// The window's and the whole runs are taken in turns, and their medians compared (TurnsAt).
// Usage: work_cost_bench [count...]   (bash bench/work-cost.sh runs it on a private X server)
#include "Announcer.h"
#include "Application.h"
#include "ClipboardOffer.h"
#include "DisplayLabel.h"
#include "MinimalRead.h"
#include "NumberText.h"
#include "ResidentMemory.h"
#include "SystemMemory.h"
#include "Unit1.h"
#include "WindowTexts.h"
#include "work/IdleRelease.h"
#include "work/IntersectionTask.h"
#include "work/ListCopy.h"
#include "work/ListPaste.h"

#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QPushButton>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

double Seconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// Runs of each task at count elements: nine below 10^7, where a run takes a tenth of a second and
// a busy moment of the machine would otherwise decide a median; three at 10^7.
int TurnsAt(long long count) {
    return count < 10000000 ? 9 : 3;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Turns the event loop until the window's work is over, and not a turn longer: what the window
// does once it has shown the outcome (freeing what the work dropped) is not the work's.
void AwaitWork(const TForm1& form) {
    while (form.Working()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Lets dropped lists be freed before the next measure, so that no measure pays for another's.
void Settle(const TForm1& form) {
    QElapsedTimer wait;
    wait.start();
    while ((!form.Idle() || wait.elapsed() < 100) && wait.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

QAction* MenuItem(QMenu* menu, const char16_t* text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == QString::fromUtf16(text)) {
            return action;
        }
    }
    return nullptr;
}

// A task done whole: every slice's work at once, then its outcome shown.
void RunWhole(TLongTask& task) {
    while (!task.Work(QDeadlineTimer(QDeadlineTimer::Forever))) {
    }
    task.Commit();
}

// from_chars over the text, a number a line, into a vector: the least a conversion costs.
double ConvertAlone(const std::string& text) {
    QElapsedTimer timer;
    timer.start();
    std::vector<std::int32_t> values;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        std::int32_t value = 0;
        const auto [next, error] = std::from_chars(at, end, value);
        if (error == std::errc()) {
            values.push_back(value);
        }
        at = next + 1;
    }
    const double took = Seconds(timer);
    std::printf("  (from_chars read %zu numbers)\n", values.size());
    return took;
}

struct Figures {
    double Window = 0;
    double Whole = 0;
};

} // namespace

int main(int argc, char** argv) {
    std::vector<long long> counts;
    for (int i = 1; i < argc; ++i) {
        counts.push_back(std::atoll(argv[i]));
    }
    if (counts.empty()) {
        counts = {1000000, 10000000};
    }
    TApplication app(argc, argv);
    const QString minimal = QCoreApplication::applicationDirPath() + "/minimal_clipboard";
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));

    std::map<long long, std::map<std::string, Figures>> figures;
    std::map<long long, double> reads, conversions, perElement, peakRatio;
    bool met = true;

    for (long long count : counts) {
        const int turns = TurnsAt(count);
        const QString first = Numbers(count, 0, 2);
        const QString second = Numbers(count, count, 1);
        const std::string firstText = first.toStdString();
        auto form = std::make_unique<TForm1>();
        form->show();
        Settle(*form);
        const long start = ResidentKiB();

        // Both lists pasted through the window, and the memory they take at rest; then the peak
        // of the first intersection against the memory at rest after it.
        {
            ClipboardOffer offer(first);
            // A read served by this program's own offer would wait on this program, which waits
            // for the read: only another program's offer is read.
            const double read = offer.FromAnotherProgram() ? MinimalReadMilliseconds(minimal) : -1;
            reads[count] = read < 0 ? -1 : read / 1000.0;
            conversions[count] = ConvertAlone(firstText);
            form->Edit1PasteAsList();
            AwaitWork(*form);
        }
        {
            ClipboardOffer offer(second);
            form->Edit2PasteAsList();
            AwaitWork(*form);
        }
        Settle(*form);
        perElement[count] =
            static_cast<double>(ResidentKiB() - start) * 1024.0 / static_cast<double>(2 * count);
        const bool peakFromHere = ResetPeak();
        form->Button4->click();
        AwaitWork(*form);
        Settle(*form);
        peakRatio[count] =
            peakFromHere ? static_cast<double>(PeakKiB()) / static_cast<double>(ResidentKiB()) : -1;

        // What the window's tasks are compared with: the same tasks on a label and lists of their
        // own, with no window around them. Each measure starts with the memory freed before it
        // handed back to the system, as the window hands it back when a list is cleared.
        QWidget host;
        TDisplayLabel line(&host);
        TDisplayLabel resultLine(&host);
        TIdleRelease release(nullptr);
        TAnnouncer announcer(&host);
        const auto freed = [&] {
            while (!release.Idle()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            }
        };
        const auto handBack = [&] {
            freed();
            ReturnFreedMemory();
        };
        std::vector<double> window, whole;

        // Pastes of L1's numbers: the window's into L1 from its menu item, the whole one into a
        // list of its own. Each comes after the list the other one entered has been cleared and
        // its memory handed back, so that both meet the heap alike.
        {
            ClipboardOffer offer(first);
            for (int turn = 0; turn < turns; ++turn) {
                form->Button5->click();
                Settle(*form);
                QElapsedTimer timer;
                timer.start();
                form->Edit1PasteAsList();
                AwaitWork(*form);
                window.push_back(Seconds(timer));
                Settle(*form);

                form->Button5->click();
                Settle(*form);
                TIntList list;
                std::size_t length = 0;
                line.SetCaption(QString());
                handBack();
                timer.start();
                {
                    TListPaste paste(TShownList{list, &line, length}, release, announcer);
                    RunWhole(paste);
                }
                whole.push_back(Seconds(timer));
                if (length != static_cast<std::size_t>(count)) {
                    std::printf("the whole paste entered %zu numbers\n", length);
                    return 1;
                }
                release.Take(list);
                line.SetCaption(QString());
                handBack();
            }
            figures[count]["paste"] = {Median(window), Median(whole)};
            // L1 again, for what follows.
            form->Edit1PasteAsList();
            AwaitWork(*form);
            Settle(*form);
        }

        // Intersections pressed again on the same lists: the window's from its button, the whole
        // one into lists of its own, each keeping its workspace from the last run, and the memory
        // of the lists each drops kept for the next, as the window keeps it while it is used.
        window.clear();
        whole.clear();
        TIntersectionSpace space;
        TIntList matches, result;
        // Two turns first, not counted: a run finds in place what the one before the last
        // dropped, so that the third is the first that meets the memory as every later one will.
        constexpr int Warming = 2;
        for (int turn = 0; turn < Warming + turns; ++turn) {
            QElapsedTimer timer;
            timer.start();
            form->Button4->click();
            AwaitWork(*form);
            const double byWindow = Seconds(timer);
            Settle(*form);

            timer.start();
            {
                TIntersectionTask task(L1, L2, TListLengths{}, matches, result, resultLine, space,
                                       release, [](bool) {});
                RunWhole(task);
            }
            const double alone = Seconds(timer);
            freed();
            if (turn >= Warming) {
                window.push_back(byWindow);
                whole.push_back(alone);
            }
        }
        figures[count]["intersection"] = {Median(window), Median(whole)};
        release.Take(matches);
        release.Take(result);
        space.Release();
        resultLine.SetCaption(QString());
        handBack();

        // Copies of L1 as a list: the window's from the line's menu item, the whole one alone.
        window.clear();
        whole.clear();
        for (int turn = 0; turn < turns; ++turn) {
            std::unique_ptr<QMenu> menu(form->Label2->CreateMenu(form.get()));
            QElapsedTimer timer;
            timer.start();
            MenuItem(menu.get(), CopyAsListItemText)->trigger();
            AwaitWork(*form);
            window.push_back(Seconds(timer));
            QGuiApplication::clipboard()->clear();
            Settle(*form);

            timer.start();
            {
                TListCopy copy(L1, form->Label2->text().size());
                RunWhole(copy);
            }
            whole.push_back(Seconds(timer));
            QGuiApplication::clipboard()->clear();
            Settle(*form);
        }
        figures[count]["copy as a list"] = {Median(window), Median(whole)};
        form.reset();
    }

    std::printf("\nFrom the command to the shown result, seconds (medians)\n");
    std::printf("  %-16s %10s %6s %10s %10s %8s\n", "work", "elements", "runs", "window", "whole",
                "ratio");
    for (long long count : counts) {
        for (const auto& [work, figure] : figures[count]) {
            const double ratio = figure.Window / figure.Whole;
            std::printf("  %-16s %10lld %6d %10.3f %10.3f %8.2f%s\n", work.c_str(), count,
                        TurnsAt(count), figure.Window, figure.Whole, ratio,
                        ratio <= 1.25 ? "" : "  NOT MET");
            met = met && ratio <= 1.25;
        }
    }
    std::printf("\nThe paste against reading and converting its text, seconds\n");
    std::printf("  %10s %10s %12s %12s %8s\n", "elements", "paste", "minimal read", "from_chars",
                "ratio");
    for (long long count : counts) {
        const double paste = figures[count]["paste"].Window;
        if (reads[count] < 0) {
            std::printf("  %10lld %10.3f %12s %12.3f %8s\n", count, paste, "not read",
                        conversions[count], "-");
            continue;
        }
        const double limit = reads[count] + conversions[count];
        std::printf("  %10lld %10.3f %12.3f %12.3f %8.2f%s\n", count, paste, reads[count],
                    conversions[count], paste / limit, paste / limit <= 2 ? "" : "  NOT MET");
        met = met && paste / limit <= 2;
    }
    std::printf("\nMemory\n");
    for (long long count : counts) {
        // Shorter lists weigh the program's own memory more; the goal is for long ones.
        const bool judged = count >= 10000000;
        std::printf("  %lld per list: %.1f bytes an element over the start after both pastes%s%s; ",
                    count, perElement[count], judged ? " (goal <= 40)" : "",
                    judged && perElement[count] > 40 ? "  NOT MET" : "");
        if (peakRatio[count] < 0) {
            std::printf("the peak of an intersection not measured: the system keeps one peak for "
                        "the whole run\n");
            continue;
        }
        std::printf("the peak %.2f times the memory at rest after an intersection (goal <= "
                    "1.25)%s\n",
                    peakRatio[count], peakRatio[count] <= 1.25 ? "" : "  NOT MET");
    }
    return met ? 0 : 1;
}
