// Types elements into Edit1 key by key, each followed by Enter, as a user does, and reports the
// resident memory (VmRSS) and the heap in use before, after the entries, after the clear button,
// and after as many entries again. Whatever the box keeps of past entries shows up as growth that
// the clear button does not give back.
// Usage: entry_memory_bench [entries]   (10,000 by default)
#include "Application.h"
#include "ResidentMemory.h"
#include "Unit1.h"

#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>

namespace {

void Press(QWidget* target, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

void TypeEntries(TForm1& form, int count) {
    for (int i = 0; i < count; ++i) {
        for (QChar digit : QString::number(100000 + i)) {
            Press(form.Edit1, Qt::Key_0 + digit.digitValue(), QString(digit));
        }
        Press(form.Edit1, Qt::Key_Return, QStringLiteral("\r"));
    }
    QCoreApplication::processEvents();
}

void Report(const char* when) {
    malloc_trim(0);
    std::printf("%-28s VmRSS %7ld KiB   heap in use %9zu bytes\n", when, ResidentKiB(),
                mallinfo2().uordblks);
}

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    TApplication app(argc, argv);
    TForm1 form;
    form.show();
    QCoreApplication::processEvents();
    TypeEntries(form, 10); // let Qt's caches settle before the first figure
    form.Button5Click();
    Report("before");
    TypeEntries(form, count);
    Report("after the entries");
    form.Button5Click();
    Report("after the clear button");
    TypeEntries(form, count);
    form.Button5Click();
    Report("after as many again, cleared");
    std::printf("(%d entries each time; the list and its label take about %d KiB while full)\n",
                count, count * (16 + 2 * 6) / 1024);
    return 0;
}
