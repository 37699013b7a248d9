// The window at any list length, each goal a ratio of two measurements taken in this one run:
//  1. resident memory after two long lists are pasted and both cleared, against the start;
//  2. a paste as a list of a long and of a short list of numbers, time per element;
//  3. Enter in a list that already holds the long list's elements, against an empty list
//     (median of 1,000 entries each);
//  4. the intersection button over two long and over two short lists of distinct values, time
//     per element, with the part of the model and the part of the result line apart;
//  5. opening an edit box's context menu with 100 MB of text on the clipboard, against an empty
//     clipboard (median of 20 openings). On X11 with xclip installed the text is offered by
//     another program, as a user's copy is.
// Usage: long_lists_bench [long] [short]   (10,000,000 and 100,000 by default)
#include "Application.h"
#include "ClipboardOffer.h"
#include "Intersection.h"
#include "NumberText.h"
#include "ResidentMemory.h"
#include "Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Milliseconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Pastes text as a list into edit's list and returns the milliseconds until it is entered.
double Paste(TForm1& form, QLineEdit* edit, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QElapsedTimer timer;
    timer.start();
    if (edit == form.Edit1) {
        form.Edit1PasteAsList();
    } else {
        form.Edit2PasteAsList();
    }
    while (form.Working()) {
        QApplication::processEvents();
    }
    return Milliseconds(timer);
}

// The median time of 1,000 entries into Edit1, each through the key-press handler.
double MedianEntry(TForm1& form) {
    std::vector<double> times;
    for (int i = 0; i < 1000; ++i) {
        form.Edit1->setText(QString::number(i * 7919));
        QElapsedTimer timer;
        timer.start();
        QChar key(13);
        form.Edit1KeyPress(key);
        times.push_back(Milliseconds(timer));
        if (i % 50 == 0) {
            QApplication::processEvents();
        }
    }
    return Median(times);
}

struct TIntersectionTimes {
    double handlerMs;
    double lineMs;
};

// Both lists hold count distinct values, half of them common: the command until its result is
// shown, then the part of it that shows the result line, timed again on its own.
TIntersectionTimes TimeIntersection(TForm1& form, long long count) {
    form.Button5Click();
    form.Button6Click();
    Paste(form, form.Edit1, Numbers(count, 0, 2));
    Paste(form, form.Edit2, Numbers(count, count, 1));
    QApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    form.Button4Click();
    while (form.Working()) {
        QApplication::processEvents();
    }
    const double handlerMs = Milliseconds(timer);
    QApplication::processEvents();
    form.Label5->SetCaption(QString());
    timer.restart();
    form.Label5->SetCaption(QString::fromUtf8(ResultText(true, L)));
    const double lineMs = Milliseconds(timer);
    return {handlerMs, lineMs};
}

// The median time until an edit box's context menu is open.
double MedianMenuOpening(TForm1& form) {
    std::vector<double> times;
    for (int i = 0; i < 20; ++i) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                form.Edit1->mapToGlobal(QPoint(5, 5)));
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::sendEvent(form.Edit1, &event);
        times.push_back(Milliseconds(timer));
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            menu->close();
        }
        QApplication::processEvents();
    }
    return Median(times);
}

void Verdict(const char* what, double ratio, double goal) {
    std::printf("%-58s %6.2f  (goal <= %.1f: %s)\n", what, ratio, goal,
                ratio <= goal ? "met" : "NOT MET");
}

} // namespace

// Popup menus on the offscreen platform warn that they cannot grab the keyboard, twenty times.
void QuietAboutGrabs(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (!message.contains(QLatin1String("This plugin does not support"))) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
    if (type == QtFatalMsg) {
        std::abort();
    }
}

int main(int argc, char** argv) {
    qInstallMessageHandler(QuietAboutGrabs);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    const long long large = argc > 1 ? std::atoll(argv[1]) : 10000000;
    const long long small = argc > 2 ? std::atoll(argv[2]) : 100000;
    TApplication app(argc, argv);
    TForm1 form;
    form.show();
    QApplication::processEvents();
    std::printf("long lists %lld elements, short lists %lld, platform %s\n\n", large, small,
                qPrintable(QGuiApplication::platformName()));

    // 1. Memory comes back: before anything else, so that nothing but the lists was ever held.
    const long atStart = ResidentKiB();
    Paste(form, form.Edit1, Numbers(large, 0, 1));
    Paste(form, form.Edit2, Numbers(large, -large, 1));
    QGuiApplication::clipboard()->clear();
    const long full = ResidentKiB();
    form.Button5Click();
    form.Button6Click();
    while (!form.Idle()) {
        QApplication::processEvents();
    }
    const long cleared = ResidentKiB();
    std::printf("resident memory at start %ld KiB, both lists full %ld KiB, both cleared %ld KiB\n",
                atStart, full, cleared);
    std::printf("%-58s %6.1f  (goal <= 50: %s)\n", "after the clears, MB more than at start",
                static_cast<double>(cleared - atStart) / 1024.0,
                cleared - atStart <= 50 * 1024 ? "met" : "NOT MET");

    // 2. Paste, time per element.
    const double pasteSmall = Paste(form, form.Edit1, Numbers(small, 0, 3)) / double(small);
    form.Button5Click();
    const double pasteLarge = Paste(form, form.Edit1, Numbers(large, 0, 3)) / double(large);
    std::printf("\npaste as a list: %.3f us per element (short), %.3f us (long)\n",
                pasteSmall * 1e3, pasteLarge * 1e3);
    Verdict("paste, long against short, per element", pasteLarge / pasteSmall, 1.5);

    // 3. Enter with the long list already entered, against an empty list.
    const double enterFull = MedianEntry(form);
    form.Button5Click();
    const double enterEmpty = MedianEntry(form);
    std::printf("\nEnter: median %.2f us into an empty list, %.2f us after %lld elements\n",
                enterEmpty * 1e3, enterFull * 1e3, large);
    Verdict("Enter, full list against empty", enterFull / enterEmpty, 2.0);

    // 4. The intersection button.
    const TIntersectionTimes shortRun = TimeIntersection(form, small);
    const TIntersectionTimes longRun = TimeIntersection(form, large);
    const auto perElement = [](double ms, long long count) { return ms * 1e3 / double(2 * count); };
    std::printf("\nintersection button: %.3f us per element (short), %.3f us (long)\n",
                perElement(shortRun.handlerMs, small), perElement(longRun.handlerMs, large));
    const double modelShort = perElement(shortRun.handlerMs - shortRun.lineMs, small);
    const double modelLong = perElement(longRun.handlerMs - longRun.lineMs, large);
    std::printf("  the model: %.3f us (short), %.3f us (long), ratio %.2f, which is where the"
                " table outgrows the caches;\n  the result line: %.3f us (short), %.3f us (long),"
                " ratio %.2f\n",
                modelShort, modelLong, modelLong / modelShort, perElement(shortRun.lineMs, small),
                perElement(longRun.lineMs, large),
                perElement(longRun.lineMs, large) / perElement(shortRun.lineMs, small));
    Verdict("intersection, long against short, per element",
            perElement(longRun.handlerMs, large) / perElement(shortRun.handlerMs, small), 2.5);
    form.Button5Click();
    form.Button6Click();

    // 5. The context menu, with a large clipboard.
    QGuiApplication::clipboard()->clear();
    const double menuEmpty = MedianMenuOpening(form);
    QString hundredMegabytes = Numbers(100 * 1000 * 1000 / 9, 10000000, 1);
    const ClipboardOffer offer(hundredMegabytes);
    hundredMegabytes = QString();
    const double menuFull = MedianMenuOpening(form);
    std::printf("\ncontext menu: median %.2f ms with an empty clipboard, %.2f ms with 100 MB%s\n",
                menuEmpty, menuFull, offer.FromAnotherProgram() ? " offered by xclip" : "");
    Verdict("context menu, 100 MB clipboard against empty", menuFull / menuEmpty, 2.0);
    return 0;
}
