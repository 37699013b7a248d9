// How the window answers while it works on long lists. At each list length (10^5, 10^6 and 10^7
// elements per list unless given) every action a user has is taken through the window as a user
// takes it, while a timer notes each turn of the event loop; the table gives the longest gap
// between two turns during each action, and the resident memory at start, at the peak, after both
// lists are cleared (once after intersections and copies, once after nothing but pastes), and
// after a paste that runs out of memory half way. The goals:
//  - no gap longer than 100 ms, but for the paste's clipboard transfer, which Qt's API makes one
//    call: that gap no longer than 1.2 times a minimal Qt program's read of the same text
//    (bench/MinimalClipboard.cpp; on X11 with xclip offering the text, as a user's copy is);
//  - after the clears, resident memory within 50 MB of the start;
//  - closing the window during a paste ends the program with status 0 within a second.
// Usage: responsiveness_bench [count...]
//        (bash bench/responsiveness.sh runs it on a private X server)
#include "Application.h"
#include "ClipboardOffer.h"
#include "MinimalRead.h"
#include "NumberText.h"
#include "ResidentMemory.h"
#include "SystemMemory.h"
#include "Unit1.h"
#include "WindowTexts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

double Milliseconds(qint64 nanoseconds) {
    return static_cast<double>(nanoseconds) / 1e6;
}

// Notes the time between consecutive turns of the event loop while an action runs. The first
// slice of a paste is its clipboard transfer: the gap around it is kept apart.
class GapMeter : public QObject {
public:
    explicit GapMeter(const TForm1& form) : form_(form) {
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, &GapMeter::Tick);
        clock_.start();
    }

    struct Result {
        double LongestMs = 0;  // outside a paste's transfer
        double TransferMs = 0; // the gap that holds a paste's transfer
    };

    // Runs action from the event loop and turns the loop until done() says the action is over.
    Result Measure(const std::function<void()>& action, const std::function<bool()>& done,
                   bool paste = false) {
        result_ = {};
        paste_ = paste;
        last_ = clock_.nsecsElapsed();
        lastSlices_ = -1;
        timer_.start();
        bool started = false;
        QTimer::singleShot(0, this, [&] {
            action();
            started = true;
        });
        while (!started || !done()) {
            QCoreApplication::processEvents();
        }
        // The turn that ends the action counts too.
        QCoreApplication::processEvents();
        timer_.stop();
        return result_;
    }

private:
    void Tick() {
        const qint64 now = clock_.nsecsElapsed();
        const double gap = Milliseconds(now - last_);
        const int slices = form_.Working() ? form_.WorkSlices() : -1;
        if (paste_ && lastSlices_ == 0 && slices >= 1) {
            result_.TransferMs = std::max(result_.TransferMs, gap);
        } else {
            result_.LongestMs = std::max(result_.LongestMs, gap);
        }
        last_ = now;
        lastSlices_ = slices;
    }

    const TForm1& form_;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    int lastSlices_ = -1;
    bool paste_ = false;
    Result result_;
};

// Answers every error box with OK, as a user would.
class BoxCloser : public QObject {
public:
    BoxCloser() {
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                text_ = box->text();
                box->accept();
            }
        });
        timer_.start(20);
    }
    const QString& Text() const { return text_; }

private:
    QTimer timer_;
    QString text_;
};

void Settle(const TForm1& form) {
    QElapsedTimer wait;
    wait.start();
    while ((!form.Idle() || wait.elapsed() < 200) && wait.elapsed() < 120000) {
        QCoreApplication::processEvents();
    }
}

QAction* LineMenuItem(TForm1& form, TDisplayLabel* line, const char16_t* text,
                      std::unique_ptr<QMenu>& menu) {
    menu.reset(line->CreateMenu(&form));
    for (QAction* action : menu->actions()) {
        if (action->text() == QString::fromUtf16(text)) {
            return action;
        }
    }
    return nullptr;
}

struct Row {
    std::string Action;
    std::map<long long, double> Ms;
};

struct Memory {
    long Start = 0, Peak = 0, AfterAll = 0, AfterPastes = 0, BeforeFailure = 0, AfterFailure = 0;
};

// The child's part of the closing measure: two full lists, then a paste of count numbers, and at
// least a million, that the window is closed in the middle of. Says "closing" just before the
// window is closed.
int CloseDuringPaste(int argc, char** argv, long long count) {
    TApplication app(argc, argv);
    TForm1 form;
    form.show();
    for (QLineEdit* edit : {form.Edit1, form.Edit2}) {
        QGuiApplication::clipboard()->setText(Numbers(count, 0, 1));
        edit == form.Edit1 ? form.Edit1PasteAsList() : form.Edit2PasteAsList();
        while (form.Working()) {
            QCoreApplication::processEvents();
        }
    }
    QGuiApplication::clipboard()->setText(Numbers(std::max(count, 1000000LL), 7, 1));
    form.Edit1PasteAsList();
    // Closed a few slices into the paste, well before its end.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &form, [&form, &watch] {
        if (form.WorkSlices() >= 3 || !form.Working()) {
            watch.stop();
            std::printf("closing %s\n", form.Working() ? "while pasting" : "after the paste");
            std::fflush(stdout);
            form.close();
        }
    });
    watch.start(0);
    return app.exec();
}

struct CloseResult {
    double Ms = -1;
    int Status = -1;
    bool WhilePasting = false;
};

CloseResult MeasureClose(const QString& program, long long count) {
    QProcess child;
    child.start(program, {QStringLiteral("--close"), QString::number(count)});
    CloseResult result;
    if (!child.waitForStarted() || !child.waitForReadyRead(300000)) {
        return result;
    }
    QElapsedTimer timer;
    timer.start();
    result.WhilePasting = child.readAllStandardOutput().contains("while pasting");
    child.waitForFinished(60000);
    result.Ms = Milliseconds(timer.nsecsElapsed());
    result.Status = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    return result;
}

// Popup menus on the offscreen platform warn that they cannot grab the keyboard, every time.
void QuietAboutGrabs(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (!message.contains(QLatin1String("This plugin does not support"))) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
    if (type == QtFatalMsg) {
        std::abort();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    if (argc == 3 && std::string(argv[1]) == "--close") {
        return CloseDuringPaste(argc, argv, std::atoll(argv[2]));
    }
    std::vector<long long> counts;
    for (int i = 1; i < argc; ++i) {
        counts.push_back(std::atoll(argv[i]));
    }
    if (counts.empty()) {
        counts = {100000, 1000000, 10000000};
    }
    TApplication app(argc, argv);
    qInstallMessageHandler(QuietAboutGrabs);
    const QString self = QCoreApplication::applicationFilePath();
    const QString minimal = QCoreApplication::applicationDirPath() + "/minimal_clipboard";

    std::vector<Row> rows;
    const auto note = [&rows](const std::string& action, long long count, double ms) {
        auto it = std::find_if(rows.begin(), rows.end(),
                               [&](const Row& row) { return row.Action == action; });
        if (it == rows.end()) {
            rows.push_back({action, {}});
            it = rows.end() - 1;
        }
        it->Ms[count] = ms;
    };
    std::map<long long, Memory> memory;
    std::map<long long, double> minimalReads;
    std::map<long long, CloseResult> closes;
    bool otherProgram = false;

    for (long long count : counts) {
        auto form = std::make_unique<TForm1>();
        form->show();
        Settle(*form);
        GapMeter meter(*form);
        const auto idle = [&form] { return !form->Working(); };
        Memory& mem = memory[count];
        ResetPeak();
        mem.Start = ResidentKiB();

        // The two lists, pasted as a user pastes them; half of their values common.
        const auto paste = [&](QLineEdit* edit, const QString& text, const char* name) {
            ClipboardOffer offer(text);
            otherProgram = offer.FromAnotherProgram();
            if (otherProgram && edit == form->Edit1 && minimalReads.count(count) == 0) {
                minimalReads[count] = MinimalReadMilliseconds(minimal);
            }
            const GapMeter::Result gaps = meter.Measure(
                [&] { edit == form->Edit1 ? form->Edit1PasteAsList() : form->Edit2PasteAsList(); },
                idle, true);
            note(std::string(name) + ", clipboard transfer", count, gaps.TransferMs);
            note(std::string(name) + ", the rest", count, gaps.LongestMs);
        };
        paste(form->Edit1, Numbers(count, 0, 2), "paste into L1");
        paste(form->Edit2, Numbers(count, count, 1), "paste into L2");

        double enter = 0;
        for (int i = 0; i < 20; ++i) {
            form->Edit1->setText(QString::number(i));
            enter =
                std::max(enter, meter
                                    .Measure(
                                        [&] {
                                            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return,
                                                            Qt::NoModifier, QStringLiteral("\r"));
                                            QCoreApplication::sendEvent(form->Edit1, &press);
                                        },
                                        idle)
                                    .LongestMs);
        }
        note("Enter into L1", count, enter);
        note("finish L1", count, meter.Measure([&] { form->Button1->click(); }, idle).LongestMs);
        note("open L1's edit menu", count,
             meter
                 .Measure(
                     [&] {
                         QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(5, 5),
                                                form->Edit1->mapToGlobal(QPoint(5, 5)));
                         QCoreApplication::sendEvent(form->Edit1, &open);
                         if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                             menu->close();
                         }
                     },
                     idle)
                 .LongestMs);
        std::unique_ptr<QMenu> menu;
        note("open L1's line menu", count,
             meter.Measure([&] { LineMenuItem(*form, form->Label2, CopyItemText, menu); }, idle)
                 .LongestMs);
        note("copy L1's line", count,
             meter
                 .Measure([&] { LineMenuItem(*form, form->Label2, CopyItemText, menu)->trigger(); },
                          idle)
                 .LongestMs);
        note(
            "copy L1 as a list", count,
            meter
                .Measure(
                    [&] { LineMenuItem(*form, form->Label2, CopyAsListItemText, menu)->trigger(); },
                    idle)
                .LongestMs);
        note("intersection", count, meter.Measure([&] { form->Button4->click(); }, idle).LongestMs);
        note(
            "copy the result as a list", count,
            meter
                .Measure(
                    [&] { LineMenuItem(*form, form->Label5, CopyAsListItemText, menu)->trigger(); },
                    idle)
                .LongestMs);
        menu.reset();
        // Pressed again, twice, each time once the nodes the last run dropped are freed: the
        // working list's, then the old result's too. The next run finds their memory freed, and
        // the window must not wait while the heap takes it back.
        double again = 0;
        for (int run = 0; run < 2; ++run) {
            Settle(*form);
            again = std::max(again, meter.Measure([&] { form->Button4->click(); }, idle).LongestMs);
        }
        note("intersection again, twice", count, again);
        QGuiApplication::clipboard()->clear();
        note("clear L1", count, meter.Measure([&] { form->Button5->click(); }, idle).LongestMs);
        note(
            "clear L2, and the nodes freed", count,
            meter.Measure([&] { form->Button6->click(); }, [&] { return form->Idle(); }).LongestMs);
        Settle(*form);
        mem.AfterAll = ResidentKiB();
        mem.Peak = PeakKiB();

        // Nothing but pastes, then both clears.
        for (QLineEdit* edit : {form->Edit1, form->Edit2}) {
            QGuiApplication::clipboard()->setText(Numbers(count, edit == form->Edit1 ? 0 : 5, 3));
            edit == form->Edit1 ? form->Edit1PasteAsList() : form->Edit2PasteAsList();
            Settle(*form);
        }
        QGuiApplication::clipboard()->clear();
        form->Button5->click();
        form->Button6->click();
        Settle(*form);
        mem.AfterPastes = ResidentKiB();

        // A paste that runs out of memory half way.
        mem.BeforeFailure = ResidentKiB();
        {
            BoxCloser closer;
            QGuiApplication::clipboard()->setText(Numbers(count, 1, 1));
            FailAllocationAfter(static_cast<std::size_t>(count / 2));
            form->Edit1PasteAsList();
            while (form->Working() || closer.Text().isEmpty()) {
                QCoreApplication::processEvents();
            }
            StopFailingAllocations();
            QGuiApplication::clipboard()->clear();
            Settle(*form);
        }
        mem.AfterFailure = ResidentKiB();
        form.reset();

        closes[count] = MeasureClose(self, count);
    }

    std::printf("platform %s; clipboard offered by %s\n\n",
                qPrintable(QGuiApplication::platformName()),
                otherProgram ? "xclip" : "this program");
    std::printf("Longest gap between event-loop turns, ms\n%-44s", "action");
    for (long long count : counts) {
        std::printf(" %12lld", count);
    }
    std::printf("\n");
    bool met = true;
    for (const Row& row : rows) {
        std::printf("%-44s", row.Action.c_str());
        for (long long count : counts) {
            std::printf(" %12.1f", row.Ms.at(count));
        }
        std::printf("\n");
    }
    std::printf("%-44s", "a minimal Qt program's read of the same text");
    for (long long count : counts) {
        std::printf(" %12.1f", minimalReads.count(count) != 0 ? minimalReads[count] : -1.0);
    }
    std::printf("\n%-44s", "closing during a paste, until the exit");
    for (long long count : counts) {
        std::printf(" %12.1f", closes[count].Ms);
    }
    std::printf("\n\nResident memory, MB\n%-44s", "");
    for (long long count : counts) {
        std::printf(" %12lld", count);
    }
    std::printf("\n");
    const auto memoryRow = [&](const char* name, long Memory::*field) {
        std::printf("%-44s", name);
        for (long long count : counts) {
            std::printf(" %12.1f", static_cast<double>(memory[count].*field) / 1024.0);
        }
        std::printf("\n");
    };
    memoryRow("at start", &Memory::Start);
    memoryRow("at the peak", &Memory::Peak);
    memoryRow("both cleared, after intersections", &Memory::AfterAll);
    memoryRow("both cleared, after pastes alone", &Memory::AfterPastes);
    memoryRow("before a paste that runs out of memory", &Memory::BeforeFailure);
    memoryRow("after it", &Memory::AfterFailure);

    std::printf("\nGoals\n");
    const auto verdict = [&met](const std::string& what, bool ok) {
        std::printf("  %-74s %s\n", what.c_str(), ok ? "met" : "NOT MET");
        met = met && ok;
    };
    for (long long count : counts) {
        double longest = 0;
        std::string where;
        for (const Row& row : rows) {
            if (row.Action.find("clipboard transfer") == std::string::npos &&
                row.Ms.at(count) > longest) {
                longest = row.Ms.at(count);
                where = row.Action;
            }
        }
        char line[200];
        std::snprintf(line, sizeof line, "%lld: longest gap %.1f ms (%s) <= 100 ms", count, longest,
                      where.c_str());
        verdict(line, longest <= 100);
        if (minimalReads.count(count) != 0 && minimalReads[count] > 0) {
            // The slower of the two pastes' transfers, against the median of three minimal reads.
            const double transfer = std::max(rows[0].Ms.at(count), rows[2].Ms.at(count));
            std::snprintf(
                line, sizeof line,
                "%lld: clipboard transfer %.1f ms (the slower of two) against a minimal read's "
                "%.1f: %.2f <= 1.2",
                count, transfer, minimalReads[count], transfer / minimalReads[count]);
            verdict(line, transfer / minimalReads[count] <= 1.2);
        }
        const Memory& mem = memory[count];
        const double worst =
            static_cast<double>(std::max({mem.AfterAll, mem.AfterPastes}) - mem.Start) / 1024.0;
        std::snprintf(line, sizeof line, "%lld: after the clears, %.1f MB more than at start <= 50",
                      count, worst);
        verdict(line, worst <= 50);
        const double kept = static_cast<double>(mem.AfterFailure - mem.BeforeFailure) / 1024.0;
        std::snprintf(line, sizeof line,
                      "%lld: after running out of memory, %.1f MB more than before <= 50", count,
                      kept);
        verdict(line, kept <= 50);
        const CloseResult& close = closes[count];
        std::snprintf(line, sizeof line, "%lld: closed %s, status %d after %.0f ms <= 1000", count,
                      close.WhilePasting ? "while pasting" : "after the paste had ended",
                      close.Status, close.Ms);
        verdict(line, close.WhilePasting && close.Status == 0 && close.Ms >= 0 && close.Ms <= 1000);
    }
    return met ? 0 : 1;
}
