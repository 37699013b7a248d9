// How the window answers while it works on long lists. At each list length (10^5, 10^6 and 10^7
// elements per list unless given) every action a user has is taken through the window as a user
// takes it, a screen reader's reading of the lines too, while a timer notes each turn of the
// event loop; the table gives the longest gap between two turns during each action, another
// program's read of a copy as a list among them, and the resident memory at start, at the peak,
// after both lists are cleared (once after intersections and copies, another program having taken
// the clipboard from the last copy, once after nothing but pastes), and after a paste that runs
// out of memory half way.
// A minimal Qt program's read of the pasted text (bench/MinimalClipboard.cpp; on X11 with xclip
// offering the text, as a user's copy is) stands beside the pastes for reference. The goals:
//  - no gap longer than 100 ms, a paste's clipboard transfer included;
//  - after the clears, resident memory within 50 MB of the start, within five seconds;
//  - closing the window during a paste ends the program with status 0 within a second, a paste
//    of one piece of a hundred million digits too, and so does closing it while a paste waits for a
//    holder of the clipboard that never answers (on X11, where such holders can be made);
//  - on X11, no gap longer than 100 ms either while Ctrl+V waits for a holder that never answers,
//    or while a paste takes parts from one that never stops sending, until it is refused.
// Usage: responsiveness_bench [count...]
//        (bash bench/responsiveness.sh runs it on a private X server)
#include "Application.h"
#include "ClipboardOffer.h"
#include "ClipboardRead.h"
#include "MinimalRead.h"
#include "NumberText.h"
#include "ResidentMemory.h"
#include "SystemMemory.h"
#include "Unit1.h"
#include "WindowTexts.h"

#include <QAccessible>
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

#include <xcb/xcb.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

double Milliseconds(qint64 nanoseconds) {
    return static_cast<double>(nanoseconds) / 1e6;
}

// Notes the time between consecutive turns of the event loop while an action runs.
class GapMeter : public QObject {
public:
    GapMeter() {
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, &GapMeter::Tick);
        clock_.start();
    }

    // Runs action from the event loop and turns the loop until done() says the action is over;
    // returns the longest gap, in milliseconds.
    double Measure(const std::function<void()>& action, const std::function<bool()>& done) {
        longest_ = 0;
        last_ = clock_.nsecsElapsed();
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
        return longest_;
    }

private:
    void Tick() {
        const qint64 now = clock_.nsecsElapsed();
        longest_ = std::max(longest_, Milliseconds(now - last_));
        last_ = now;
    }

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    double longest_ = 0;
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

// What a screen reader asks of the three lines, through the interfaces Qt's bridge to the
// accessibility bus calls: each line's name, its whole text, and the line, the word and the
// character at its start, its middle and its end.
void ReadLikeAScreenReader(TForm1& form) {
    for (QWidget* line : {static_cast<QWidget*>(form.Label2), static_cast<QWidget*>(form.Label4),
                          static_cast<QWidget*>(form.Label5)}) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(line);
        QAccessibleTextInterface* text =
            accessible != nullptr ? accessible->textInterface() : nullptr;
        if (text == nullptr) {
            continue;
        }
        static_cast<void>(accessible->text(QAccessible::Name));
        const int count = text->characterCount();
        static_cast<void>(text->text(0, count));
        for (const int offset : {0, count / 2, std::max(count - 1, 0)}) {
            for (const auto boundary : {QAccessible::LineBoundary, QAccessible::WordBoundary,
                                        QAccessible::CharBoundary}) {
                int start = 0;
                int end = 0;
                static_cast<void>(text->textAtOffset(offset, boundary, &start, &end));
            }
        }
    }
}

struct Row {
    std::string Action;
    std::map<long long, double> Ms;
};

struct Memory {
    long Start = 0, Peak = 0, AfterAll = 0, AfterPastes = 0, BeforeFailure = 0, AfterFailure = 0;
};

// Runs the application until the window is closed a few slices into its work (or at once once the
// work has ended), saying "closing" just before.
int CloseAfterFewSlices(TApplication& app, TForm1& form) {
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
    return CloseAfterFewSlices(app, form);
}

// The holder's part of the measure of closing during a paste that waits: takes the clipboard,
// says so, and never answers a request for it.
int HoldSilently() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_intern_atom_reply_t* clipboard =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 9, "CLIPBOARD"), nullptr);
    if (clipboard == nullptr) {
        return 1;
    }
    xcb_set_selection_owner(connection, window, clipboard->atom, XCB_CURRENT_TIME);
    std::free(clipboard);
    xcb_flush(connection);
    std::printf("holding\n");
    std::fflush(stdout);
    // Requests pile up unanswered until the measure ends this program.
    for (;;) {
        pause();
    }
}

// A holder of the clipboard that hands its text over in parts and never stops: takes the
// clipboard, says so, and writes part after part of numbers as each is taken away.
int HoldEndlessly() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t{XCB_NONE};
        std::free(reply);
        return found;
    };
    const xcb_atom_t clipboard = atom("CLIPBOARD");
    const xcb_atom_t targets = atom("TARGETS");
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    const xcb_atom_t incr = atom("INCR");
    xcb_set_selection_owner(connection, window, clipboard, XCB_CURRENT_TIME);
    xcb_flush(connection);
    std::printf("holding\n");
    std::fflush(stdout);
    std::string part;
    while (part.size() < 256 * 1024) {
        part += "1 ";
    }
    std::map<xcb_window_t, xcb_atom_t> requestors;
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const int type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_REQUEST) {
            const auto& request = *reinterpret_cast<xcb_selection_request_event_t*>(event);
            xcb_selection_notify_event_t notify{};
            notify.response_type = XCB_SELECTION_NOTIFY;
            notify.time = request.time;
            notify.requestor = request.requestor;
            notify.selection = request.selection;
            notify.target = request.target;
            notify.property = request.property;
            if (request.target == targets) {
                const xcb_atom_t offered[] = {targets, utf8};
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor,
                                    request.property, XCB_ATOM_ATOM, 32, 2, offered);
            } else if (request.target == utf8) {
                const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(connection, request.requestor, XCB_CW_EVENT_MASK,
                                             &events);
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor,
                                    request.property, incr, 32, 0, nullptr);
                requestors[request.requestor] = request.property;
            } else {
                notify.property = XCB_NONE;
            }
            xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&notify));
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto& change = *reinterpret_cast<xcb_property_notify_event_t*>(event);
            const auto found = requestors.find(change.window);
            if (found != requestors.end() && change.state == XCB_PROPERTY_DELETE &&
                change.atom == found->second) {
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, change.window, change.atom,
                                    utf8, 8, static_cast<std::uint32_t>(part.size()), part.data());
            }
        }
        std::free(event);
        xcb_flush(connection);
    }
    return 0;
}

// The window's part of the measure of closing during a paste of one piece of count digits from
// another program: the window closed a few slices into the paste. Says "closing" just before.
int CloseDuringPiece(int argc, char** argv, long long count) {
    TApplication app(argc, argv);
    TForm1 form;
    form.show();
    ClipboardOffer offer(QString(static_cast<qsizetype>(count), u'1'));
    form.Edit1PasteAsList();
    return CloseAfterFewSlices(app, form);
}

// The window's part of it: a paste from the silent holder, and the window closed once the paste's
// progress window is up. Says "closing" just before.
int CloseDuringSilentPaste(int argc, char** argv) {
    TApplication app(argc, argv);
    TForm1 form;
    form.show();
    form.Edit1PasteAsList();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &form, [&form, &watch] {
        const auto* progress = form.findChild<QProgressDialog*>();
        if ((progress != nullptr && progress->isVisible()) || !form.Working()) {
            watch.stop();
            std::printf("closing %s\n", form.Working() ? "while pasting" : "after the paste");
            std::fflush(stdout);
            form.close();
        }
    });
    watch.start(10);
    return app.exec();
}

struct CloseResult {
    double Ms = -1;
    int Status = -1;
    bool WhilePasting = false;
};

CloseResult MeasureClose(const QString& program, const QStringList& arguments) {
    QProcess child;
    child.start(program, arguments);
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
    if (argc == 2 && std::string(argv[1]) == "--hold-silently") {
        return HoldSilently();
    }
    if (argc == 2 && std::string(argv[1]) == "--close-silent-paste") {
        return CloseDuringSilentPaste(argc, argv);
    }
    if (argc == 2 && std::string(argv[1]) == "--hold-endlessly") {
        return HoldEndlessly();
    }
    if (argc == 3 && std::string(argv[1]) == "--close-piece") {
        return CloseDuringPiece(argc, argv, std::atoll(argv[2]));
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
        GapMeter meter;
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
            note(name, count,
                 meter.Measure(
                     [&] {
                         edit == form->Edit1 ? form->Edit1PasteAsList() : form->Edit2PasteAsList();
                     },
                     idle));
        };
        paste(form->Edit1, Numbers(count, 0, 2), "paste into L1");
        paste(form->Edit2, Numbers(count, count, 1), "paste into L2");

        double enter = 0;
        for (int i = 0; i < 20; ++i) {
            form->Edit1->setText(QString::number(i));
            enter = std::max(enter, meter.Measure(
                                        [&] {
                                            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return,
                                                            Qt::NoModifier, QStringLiteral("\r"));
                                            QCoreApplication::sendEvent(form->Edit1, &press);
                                        },
                                        idle));
        }
        note("Enter into L1", count, enter);
        note("finish L1", count, meter.Measure([&] { form->Button1->click(); }, idle));
        note("open L1's edit menu", count,
             meter.Measure(
                 [&] {
                     QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(5, 5),
                                            form->Edit1->mapToGlobal(QPoint(5, 5)));
                     QCoreApplication::sendEvent(form->Edit1, &open);
                     if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                         menu->close();
                     }
                 },
                 idle));
        std::unique_ptr<QMenu> menu;
        note("open L1's line menu", count,
             meter.Measure([&] { LineMenuItem(*form, form->Label2, CopyItemText, menu); }, idle));
        note("copy L1's line", count,
             meter.Measure(
                 [&] { LineMenuItem(*form, form->Label2, CopyItemText, menu)->trigger(); }, idle));
        note("copy L1 as a list", count,
             meter.Measure(
                 [&] { LineMenuItem(*form, form->Label2, CopyAsListItemText, menu)->trigger(); },
                 idle));
        // Another program reads the copy, as a screen reader does with every new clipboard: the
        // window hands it over while it answers.
        if (otherProgram) {
            QProcess reader;
            reader.setStandardOutputFile(QProcess::nullDevice());
            note("another program reads L1's copy", count,
                 meter.Measure(
                     [&] {
                         reader.start(QStringLiteral("xclip"),
                                      {QStringLiteral("-o"), QStringLiteral("-selection"),
                                       QStringLiteral("clipboard")});
                     },
                     [&] { return reader.state() == QProcess::NotRunning; }));
        }
        note("intersection", count, meter.Measure([&] { form->Button4->click(); }, idle));
        // A screen reader reads each line as it does: its name, the whole text, and the line, a
        // word and a character at offsets along it; each request is answered from the event loop.
        note("a screen reader reads the lines", count,
             meter.Measure([&] { ReadLikeAScreenReader(*form); }, idle));
        note("copy the result as a list", count,
             meter.Measure(
                 [&] { LineMenuItem(*form, form->Label5, CopyAsListItemText, menu)->trigger(); },
                 idle));
        menu.reset();
        // Pressed again, twice, each time once the nodes the last run dropped are freed: the
        // working list's, then the old result's too. The next run finds their memory freed, and
        // the window must not wait while the heap takes it back.
        double again = 0;
        for (int run = 0; run < 2; ++run) {
            Settle(*form);
            again = std::max(again, meter.Measure([&] { form->Button4->click(); }, idle));
        }
        note("intersection again, twice", count, again);
        // The window gives up the copied result as another program takes the clipboard, as a
        // user's next copy does; where no other program can, the window clears it itself.
        std::unique_ptr<ClipboardOffer> next;
        if (otherProgram) {
            next = std::make_unique<ClipboardOffer>(QStringLiteral("-"));
        } else {
            QGuiApplication::clipboard()->clear();
        }
        note("clear L1", count, meter.Measure([&] { form->Button5->click(); }, idle));
        note("clear L2, and the nodes freed", count,
             meter.Measure([&] { form->Button6->click(); }, [&] { return form->Idle(); }));
        Settle(*form);
        // The memory of both lists, and of the copies the clipboard held, goes back; within five
        // seconds at most, the time it is given here.
        QElapsedTimer back;
        back.start();
        while (ResidentKiB() - mem.Start > 50 * 1024 && back.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        mem.AfterAll = ResidentKiB();
        mem.Peak = PeakKiB();
        next.reset();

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

        // One piece of count digits, no number: refused once looked at, a part at a time.
        {
            BoxCloser closer;
            ClipboardOffer offer(QString(static_cast<qsizetype>(count), u'1'));
            note("paste of one piece of as many digits", count,
                 meter.Measure([&] { form->Edit1PasteAsList(); },
                               [&] { return !form->Working() && !closer.Text().isEmpty(); }));
        }
        form.reset();

        closes[count] = MeasureClose(self, {QStringLiteral("--close"), QString::number(count)});
    }
    // Closing during the paste of one piece of a hundred million digits, long enough to be
    // closed on the way at any list length, once.
    const CloseResult pieceClose =
        MeasureClose(self, {QStringLiteral("--close-piece"), QStringLiteral("100000000")});
    // Closing while a paste waits for a holder that never answers, once: the lists' length does
    // not come into it; and the window's gaps while Ctrl+V waits for that holder, and while a
    // paste takes parts from one that never stops sending, until its ceiling (set at 256 MB here).
    CloseResult silentClose;
    double silentBoxPaste = -1;
    double endlessPaste = -1;
    QString endlessBox;
    const bool silentHolder = QGuiApplication::platformName() == QLatin1String("xcb");
    if (silentHolder) {
        QProcess holder;
        holder.start(self, {QStringLiteral("--hold-silently")});
        if (holder.waitForStarted() && holder.waitForReadyRead(60000)) {
            silentClose = MeasureClose(self, {QStringLiteral("--close-silent-paste")});
            TForm1 form;
            form.show();
            Settle(form);
            GapMeter meter;
            BoxCloser closer;
            silentBoxPaste =
                meter.Measure([&] { form.Edit1Paste(); },
                              [&] { return !form.Working() && !closer.Text().isEmpty(); });
        }
        holder.kill();
        holder.waitForFinished();
        QProcess endless;
        endless.start(self, {QStringLiteral("--hold-endlessly")});
        if (endless.waitForStarted() && endless.waitForReadyRead(60000)) {
            SetClipboardTextCeiling(std::uint64_t{256} << 20);
            TForm1 form;
            form.show();
            Settle(form);
            GapMeter meter;
            BoxCloser closer;
            endlessPaste =
                meter.Measure([&] { form.Edit1PasteAsList(); },
                              [&] { return !form.Working() && !closer.Text().isEmpty(); });
            endlessBox = closer.Text();
            SetClipboardTextCeiling(0);
        }
        endless.kill();
        endless.waitForFinished();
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
    std::printf("\n%-44s %12.1f", "closing during a piece of 10^8 digits", pieceClose.Ms);
    if (silentHolder) {
        std::printf("\n%-44s %12.1f", "closing as a paste waits on a silent holder",
                    silentClose.Ms);
        std::printf("\n%-44s %12.1f", "Ctrl+V from a silent holder, to its box", silentBoxPaste);
        std::printf("\n%-44s %12.1f", "a paste from an endless sender, to its box", endlessPaste);
        std::printf("\n  (%s)", qPrintable(endlessBox));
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
    memoryRow("both cleared, after intersections and copies", &Memory::AfterAll);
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
            if (row.Ms.at(count) > longest) {
                longest = row.Ms.at(count);
                where = row.Action;
            }
        }
        char line[200];
        std::snprintf(line, sizeof line, "%lld: longest gap %.1f ms (%s) <= 100 ms", count, longest,
                      where.c_str());
        verdict(line, longest <= 100);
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
    {
        char line[200];
        std::snprintf(line, sizeof line,
                      "closed %s of a piece of 10^8 digits, status %d after %.0f ms <= 1000",
                      pieceClose.WhilePasting ? "during the paste" : "after the paste had ended",
                      pieceClose.Status, pieceClose.Ms);
        verdict(line, pieceClose.WhilePasting && pieceClose.Status == 0 && pieceClose.Ms >= 0 &&
                          pieceClose.Ms <= 1000);
    }
    if (silentHolder) {
        char line[200];
        std::snprintf(
            line, sizeof line,
            "closed as a paste waited on a silent holder: status %d after %.0f ms <= 1000",
            silentClose.Status, silentClose.Ms);
        verdict(line, silentClose.WhilePasting && silentClose.Status == 0 && silentClose.Ms >= 0 &&
                          silentClose.Ms <= 1000);
        std::snprintf(line, sizeof line,
                      "Ctrl+V and an endless sender: longest gaps %.1f and %.1f ms <= 100",
                      silentBoxPaste, endlessPaste);
        verdict(line, silentBoxPaste >= 0 && silentBoxPaste <= 100 && endlessPaste >= 0 &&
                          endlessPaste <= 100);
    }
    return met ? 0 : 1;
}
