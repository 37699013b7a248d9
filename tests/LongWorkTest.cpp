// Long work in the window: a paste, an intersection and a copy as a list, each taken a slice at a
// time. Cancelled at any slice, in any of the ways a user has, each leaves every list, line, edit
// box and the clipboard as they were; input that comes while it runs is dropped, not held back;
// memory that runs out anywhere leaves everything as it was, says so, and is given back.
#include "Announcer.h"
#include "Application.h"
#include "ErrorBoxWatcher.h"
#include "SystemMemory.h"
#include "Unit1.h"
#include "WindowTestCase.h"
#include "WindowTesting.h"
#include "WindowTexts.h"

#include <QAccessible>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <utility>

namespace {

// Everything a task could change.
struct TSnapshot {
    QList<int> First, Second, Result;
    QString Line1, Line2, ResultLine, Edit1, Edit2, Clipboard;

    bool operator==(const TSnapshot&) const = default;
};

// What a task does, as its progress window says it, begun in lower case.
QString TitleInLowerCase(const QString& task) {
    const QString title = task == "paste" ? QStringLiteral("ввод элементов…")
                          : task == "intersection" ? QStringLiteral("пересечение списков…")
                                                   : QStringLiteral("копирование списка…");
    return title;
}

// How QCOMPARE shows a snapshot: each list by its length and ends, each text by its start.
char* toString(const TSnapshot& snapshot) {
    const auto list = [](const QList<int>& values) {
        return values.isEmpty() ? QStringLiteral("[]")
                                : QString("[%1 values, %2 .. %3]")
                                      .arg(values.size())
                                      .arg(values.front())
                                      .arg(values.back());
    };
    const auto text = [](const QString& shown) {
        return QString("\"%1\"%2").arg(shown.left(24), shown.size() > 24 ? "..." : "");
    };
    const QString described =
        QString("L1 %1, L2 %2, L %3, lines %4 %5 %6, boxes %7 %8, clipboard %9")
            .arg(list(snapshot.First), list(snapshot.Second), list(snapshot.Result),
                 text(snapshot.Line1), text(snapshot.Line2), text(snapshot.ResultLine),
                 text(snapshot.Edit1), text(snapshot.Edit2), text(snapshot.Clipboard));
    return qstrdup(described.toUtf8().constData());
}

// The ways a command can be asked for while it must wait: an assistive tool's press of a button,
// which lands a moment later, or while the button is disabled; a click from code; a handler
// called from code; a menu's item; an assistive tool's edit of an entry box.
const char* const CommandWays[] = {
    "press Button4",       "press Button5",    "press Button6",        "press Button2",
    "click Button5",       "Button6Click",     "Enter in Edit2",       "Edit1PasteAsList",
    "copy Label4 as list", "set Edit1's text", "replace Edit2's text", "insert into Edit1",
    "delete from Edit2"};

// Whether a way of asking is an assistive tool's press or edit, whose refusal its user is told
// of, whether the control is available or not.
bool TellsItsRefusal(const QString& way) {
    return way.startsWith("press ") || way.contains("Edit1's") || way.contains("Edit2's") ||
           way.contains("into ") || way.contains("from ");
}

TSnapshot Snapshot(const TForm1& form) {
    return {ElementList(L1),     ElementList(L2),     ElementList(L),
            form.Label2->text(), form.Label4->text(), form.Label5->text(),
            form.Edit1->text(),  form.Edit2->text(),  QGuiApplication::clipboard()->text()};
}

// What an assistive tool reaches of a control.
QAccessibleInterface* Accessible(QWidget* control) {
    return QAccessible::queryAccessibleInterface(control);
}

// The least work a slice can do, the progress window up at once.
constexpr TWorkTiming Stepwise{0, 0, 0, 0};

// The work's pace for the tests: a slice does one part of the work, and the progress window comes
// up at once or never.
TWorkTiming Sliced(int pause, bool progress) {
    return {0, pause, progress ? 0 : 1000 * 1000, 0};
}

// Holds back the events of one kind that reach a watched object (or, watching the application,
// any object) while a condition on their receiver holds. A timer's tick held back comes again.
class TEventHeld : public QObject {
public:
    TEventHeld(QObject* watched, QEvent::Type type, std::function<bool(QObject*)> hold)
        : watched_(watched), type_(type), hold_(std::move(hold)) {
        watched->installEventFilter(this);
    }
    ~TEventHeld() override { watched_->removeEventFilter(this); }
    TEventHeld(const TEventHeld&) = delete;
    TEventHeld& operator=(const TEventHeld&) = delete;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        return event->type() == type_ && hold_(receiver);
    }

private:
    QObject* watched_;
    QEvent::Type type_;
    std::function<bool(QObject*)> hold_;
};

} // namespace

class LongWorkTest : public TWindowTestCase {
    Q_OBJECT

private:
    std::map<QString, TSnapshot> alone_;
    std::map<QString, int> slices_;

    // A window whose work takes the least it can per slice, and shows its progress at once: each
    // slice is one step of a known size, so that a task takes the same slices every time.
    void OpenSlicedWindow() {
        form = std::make_unique<TForm1>(nullptr, Stepwise);
        form->show();
        QVERIFY(Activate(form.get()));
    }

    // Pastes text into L1 or L2 and waits until it is entered.
    void Fill(int which, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        which == 1 ? form->Edit1PasteAsList() : form->Edit2PasteAsList();
        QVERIFY(FinishWork(*form));
    }

    // Lists of 20,000 elements each, an old result on the line, typed text in both boxes and
    // text on the clipboard: all that a task must leave as it was. Built in slices of their
    // usual length, then the window takes the least it can per slice again.
    void Prepare() {
        form->SetWorkTiming({});
        Fill(1, NumberLines(20000, 0));
        Fill(2, NumberLines(20000, 10000));
        Enter(form->Edit1, "-5");
        Enter(form->Edit2, "-5");
        form->Button4Click();
        QVERIFY(FinishWork(*form));
        Enter(form->Edit2, "7");
        form->Edit1->setText("typed");
        form->SetWorkTiming(Stepwise);
        form->Edit2->setText("12");
        QGuiApplication::clipboard()->setText(NumberLines(30000, 100));
    }

    // Starts the task the row names, as the user does.
    void StartTask(const QString& task) {
        if (task == "paste") {
            form->Edit1PasteAsList();
        } else if (task == "intersection") {
            QTest::mouseClick(form->Button4, Qt::LeftButton);
        } else {
            QMenu* menu = form->Label4->CreateMenu(form.get());
            MenuItem(menu, QString::fromUtf16(CopyAsListItemText))->trigger();
            menu->deleteLater();
        }
    }

    // The number of slices the task takes to its end, counted on a dry run in a window of its
    // own, once for each task: the same task on the same lists takes the same slices.
    int SlicesOf(const QString& task) {
        if (slices_.count(task) == 0) {
            std::unique_ptr<TForm1> tested = std::exchange(form, nullptr);
            OpenSlicedWindow();
            Prepare();
            StartTask(task);
            int slices = 0;
            while (form->Working() && slices < 100000) {
                QCoreApplication::processEvents();
                ++slices;
            }
            slices_[task] = slices;
            form = std::move(tested);
            if (!Activate(form.get())) {
                return 0; // which no task takes: the row fails
            }
        }
        return slices_[task];
    }

    void ExpectUnchanged(const TSnapshot& before) { QCOMPARE(Snapshot(*form), before); }

    // Asks for a command the way the row names (CommandWays); returns the button pressed, if any.
    QPushButton* Ask(const QString& way) {
        if (way.startsWith("press ")) {
            QPushButton* pressed = form->findChild<QPushButton*>(way.mid(6));
            PressThroughAccessibility(pressed);
            return pressed;
        }
        QAccessibleEditableTextInterface* const edit1 =
            Accessible(form->Edit1)->editableTextInterface();
        QAccessibleEditableTextInterface* const edit2 =
            Accessible(form->Edit2)->editableTextInterface();
        if (way == "click Button5") {
            form->Button5->click();
        } else if (way == "Button6Click") {
            form->Button6Click();
        } else if (way == "Button3Click") {
            form->Button3Click();
        } else if (way == "Enter in Edit2") {
            QChar enter(13);
            form->Edit2KeyPress(enter);
        } else if (way == "Edit1PasteAsList") {
            form->Edit1PasteAsList();
        } else if (way == "copy Label4 as list") {
            QMenu* menu = form->Label4->CreateMenu(form.get());
            MenuItem(menu, QString::fromUtf16(CopyAsListItemText))->trigger();
            delete menu;
        } else if (way == "set Edit1's text") {
            Accessible(form->Edit1)->setText(QAccessible::Value, "99");
        } else if (way == "replace Edit2's text") {
            edit2->replaceText(0, 2, "55");
        } else if (way == "insert into Edit1") {
            edit1->insertText(0, "3");
        } else if (way == "delete from Edit2") {
            edit2->deleteText(0, 1);
        } else {
            qFatal("no such way: %s", qPrintable(way));
        }
        return nullptr;
    }

    // What the window last said to screen readers.
    QString Announced() const { return form->findChild<TAnnouncer*>()->Text(); }

private slots:
    void init() { OpenSlicedWindow(); }

    void cleanup() {
        StopFailingAllocations();
        form.reset();
    }

    // Cancelled at its first slice, half way, at 95 % and at its last slice before it would show
    // its outcome, by Escape, the progress window's button, closing the progress window or
    // closing the main window: nothing has changed.
    void cancelAtAnySlice_data() {
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("how");
        const char* const tasks[] = {"paste", "intersection", "copy"};
        const char* const whens[] = {"first", "half", "95%", "last"};
        const char* const hows[] = {"escape", "button", "close progress", "close window"};
        for (int task = 0; task < 3; ++task) {
            for (int when = 0; when < 4; ++when) {
                for (int how = 0; how < 4; ++how) {
                    if (InSample({task, when, how}, 3)) {
                        QTest::addRow("%s, %s, %s", tasks[task], whens[when], hows[how])
                            << tasks[task] << whens[when] << hows[how];
                    }
                }
            }
        }
    }

    void cancelAtAnySlice() {
        QFETCH(QString, task);
        QFETCH(QString, when);
        QFETCH(QString, how);
        const int slices = SlicesOf(task);
        QVERIFY(slices >= 4);
        Prepare();
        const TSnapshot before = Snapshot(*form);

        StartTask(task);
        QProgressDialog* progress = nullptr;
        const auto step = [&] {
            QCoreApplication::processEvents();
            progress = form->findChild<QProgressDialog*>();
        };
        if (when == "first") {
            step();
        } else if (when == "half") {
            for (int i = 0; i < slices / 2; ++i) {
                step();
            }
        } else if (when == "95%") {
            // Or the last slice before the end, for work whose slices take more than 5 % each.
            int steps = 0;
            do {
                step();
                ++steps;
            } while (steps < slices - 1 && (progress == nullptr || progress->value() < 95));
        } else {
            for (int i = 0; i < slices - 1; ++i) {
                step();
            }
        }
        QVERIFY(form->Working());
        QVERIFY(progress != nullptr && progress->isVisible());

        if (how == "escape") {
            QTest::keyClick(form.get(), Qt::Key_Escape);
        } else if (how == "button") {
            QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
        } else if (how == "close progress") {
            progress->close();
        } else {
            form->close();
        }
        QVERIFY(!form->Working());
        ExpectUnchanged(before);
        QVERIFY(!progress->isVisible());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(form->isVisible(), how != "close window");
        // What the task had built is given back.
        QTRY_VERIFY(form->Idle());
    }

    // Clicks, keys and menus meant for the window while the work runs are dropped: none of them
    // acts afterwards. (Exit is let through; exitEndsWork tries it.)
    void inputIsDroppedWhileWorking_data() {
        QTest::addColumn<QString>("task");
        QTest::newRow("paste") << "paste";
        QTest::newRow("intersection") << "intersection";
        QTest::newRow("copy") << "copy";
    }

    void inputIsDroppedWhileWorking() {
        QFETCH(QString, task);
        Prepare();
        const TSnapshot before = Snapshot(*form);
        StartTask(task);
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
        QVERIFY(form->Working());
        for (QPushButton* button : {form->Button5, form->Button6, form->Button4}) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QTest::keyClicks(form->Edit2, "9");
        QTest::keyClick(form->Edit2, Qt::Key_Return);
        QTest::mouseClick(form->Edit1, Qt::RightButton);
        QTest::keyClick(form->Edit1, Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(FinishWork(*form));
        QCoreApplication::processEvents();

        QVERIFY(form->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        const TSnapshot now = Snapshot(*form);
        QCOMPARE(now.Second, before.Second);
        QCOMPARE(now.Line2, before.Line2);
        QCOMPARE(now.Edit1, before.Edit1);
        QCOMPARE(now.Edit2, before.Edit2);
        // The task itself did what it does.
        if (task == "paste") {
            QCOMPARE(now.First.size(), before.First.size() + 30000);
        } else {
            QCOMPARE(now.First, before.First);
        }
        if (task == "intersection") {
            // 7, entered into L2 since the last run, is common now, and comes first in L1.
            QVERIFY(now.ResultLine.startsWith(QStringLiteral("Список L: 710000")));
        } else {
            QCOMPARE(now.ResultLine, before.ResultLine);
        }
    }

    // Every command but exit waits while work runs, whichever way it is asked for: an assistive
    // tool's press of a button, which lands a moment later, or while the button is disabled; a
    // click from code; a handler called from code; an assistive tool's edit of an entry box. At
    // rest, the window is exactly as the work alone leaves it.
    void commandsWaitForWork_data() {
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("progress");
        const auto& ways = CommandWays;
        const char* const tasks[] = {"paste", "intersection", "copy"};
        for (int task = 0; task < 3; ++task) {
            for (int way = 0; way < int(std::size(ways)); ++way) {
                for (const bool progress : {false, true}) {
                    if (InSample({task, way, int(progress)}, 2)) {
                        QTest::addRow("%s, %s, %s", tasks[task], ways[way],
                                      progress ? "with the progress window"
                                               : "before the progress window")
                            << tasks[task] << ways[way] << progress;
                    }
                }
            }
        }
    }

    void commandsWaitForWork() {
        QFETCH(QString, task);
        QFETCH(QString, way);
        QFETCH(bool, progress);
        // What the work alone leaves, found once for each task.
        if (alone_.count(task) == 0) {
            Prepare();
            StartTask(task);
            QVERIFY(FinishWork(*form));
            alone_[task] = Snapshot(*form);
            OpenSlicedWindow();
        }
        const TSnapshot alone = alone_[task];
        Prepare();
        QPushButton* pressed = nullptr;
        // A press lands a tenth of a second after it is made, on a timer of the button's own; the
        // work's slices come on timers too, which stand still while the button is down: the
        // press lands while the work runs, however slow the machine.
        const TEventHeld workHeld(qApp, QEvent::Timer, [&](QObject* receiver) {
            return pressed != nullptr && pressed->isDown() &&
                   qobject_cast<QTimer*>(receiver) != nullptr;
        });
        form->SetWorkTiming(Sliced(30, progress));
        StartTask(task);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(form->Working());
        const QList<QWidget*> waiting = {form->Button4, form->Button1, form->Button5, form->Edit1,
                                         form->Edit2,   form->Button2, form->Button6};
        for (QWidget* control : waiting) {
            // Unavailable, as a screen reader tells its user, once the progress window is up.
            QCOMPARE(control->isEnabled(), !progress);
            QCOMPARE(bool(Accessible(control)->state().disabled), progress);
        }
        QVERIFY(form->Button3->isEnabled());
        // The window tells assistive tools that it is busy, from the start of the work.
        QVERIFY(Accessible(form.get())->state().busy);

        const QString before = Announced();
        pressed = Ask(way);
        // Its user is told why; a click from code reaches no disabled button at all.
        const bool told = TellsItsRefusal(way) || (way == "click Button5" && !progress);
        QCOMPARE(Announced(), told ? QString("Подождите: %1").arg(TitleInLowerCase(task)) : before);
        if (pressed != nullptr && !progress) {
            // The press lands a moment later, while the work still runs.
            QTRY_VERIFY(!pressed->isDown());
            QVERIFY(form->Working());
        }
        form->SetWorkTiming(Sliced(0, progress));
        QVERIFY(FinishWork(*form));
        QCoreApplication::processEvents();

        QCOMPARE(Snapshot(*form), alone);
        // At rest the window is as it was: every control enabled again.
        for (QWidget* control : waiting) {
            QVERIFY(control->isEnabled());
        }
        QVERIFY(!Accessible(form.get())->state().busy);
        // And its commands run again, the same way.
        if (way == "set Edit1's text") {
            Accessible(form->Edit1)->setText(QAccessible::Value, "99");
            QCOMPARE(form->Edit1->text(), QStringLiteral("99"));
        } else if (way == "Button6Click") {
            form->Button6Click();
            QVERIFY(!L2.Started);
        }
    }

    // While the error box is up nothing in the window runs, as Qt holds off keys and clicks,
    // whichever way a command comes: an assistive tool's press of any button, exit's too, or its
    // edit of an entry box, whose user is told why; a handler, a menu's item or a click from code.
    // Once the box is closed, the same command runs.
    void commandsWaitForTheErrorBox_data() {
        QTest::addColumn<QString>("way");
        for (const char* way : CommandWays) {
            QTest::newRow(way) << way;
        }
        QTest::newRow("press Button3") << "press Button3";
        QTest::newRow("Button3Click") << "Button3Click";
    }

    void commandsWaitForTheErrorBox() {
        QFETCH(QString, way);
        Enter(form->Edit1, "1");
        Enter(form->Edit1, "2");
        Enter(form->Edit2, "2");
        form->Button4Click();
        QVERIFY(FinishWork(*form));
        form->Edit2->setText("12");
        QGuiApplication::clipboard()->setText("5 6");
        form->Edit1->setText("abc");
        const TSnapshot before = Snapshot(*form);

        // The box comes up as abc is entered; the command is asked for while it is up, and the
        // box answered once a press has landed, a tenth of a second later.
        bool asked = false;
        bool answered = false;
        QPushButton* pressed = nullptr;
        QString told;
        QTimer look;
        connect(&look, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) {
                return;
            }
            if (!asked) {
                asked = true;
                pressed = Ask(way);
                return;
            }
            if (pressed != nullptr && pressed->isDown()) {
                return;
            }
            told = Announced();
            answered = true;
            box->accept();
        });
        look.start(5);
        QTest::keyClick(form->Edit1, Qt::Key_Return);
        look.stop();
        QVERIFY(answered);
        QCOMPARE(Snapshot(*form), before);
        QVERIFY(!form->Working());
        QVERIFY(form->isVisible());
        const bool tellsWhy = TellsItsRefusal(way) || way == "click Button5";
        QCOMPARE(told == QString::fromUtf16(CloseBoxFirstText), tellsWhy);

        // The box is closed: the command runs. (Finishing a list shows nothing, and the
        // intersection shows the same line again, which it says again.)
        form->Edit1->clear();
        const TSnapshot rested = Snapshot(*form);
        const QString toldBefore = Announced();
        pressed = Ask(way);
        if (pressed != nullptr) {
            QTRY_VERIFY(!pressed->isDown());
        }
        QVERIFY(FinishWork(*form));
        if (way.contains("Button3")) {
            QVERIFY(!form->isVisible());
        } else if (way == "press Button4") {
            QCOMPARE(Announced(), QStringLiteral("Список L: 2"));
            QVERIFY(Announced() != toldBefore);
        } else if (way != "press Button2") {
            QVERIFY(Snapshot(*form) != rested);
        }
    }

    // The focus is where it was once the work ends, without passing through another control: the
    // progress window took it, and the control that had it was disabled meanwhile.
    void focusComesBack_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("Edit1") << "Edit1";
        QTest::newRow("Edit2") << "Edit2";
        QTest::newRow("Button4") << "Button4";
    }

    void focusComesBack() {
        QFETCH(QString, control);
        Prepare();
        QVERIFY(Activate(form.get()));
        QWidget* focused = form->findChild<QWidget*>(control);
        focused->setFocus();
        QCOMPARE(QApplication::focusWidget(), focused);
        QList<QWidget*> focusedMeanwhile;
        // Started as a screen reader's press does, which moves no focus.
        form->Button4Click();
        while (form->Working()) {
            QCoreApplication::processEvents();
            if (form->focusWidget() != nullptr && form->focusWidget() != focused) {
                focusedMeanwhile.append(form->focusWidget());
            }
        }
        QCOMPARE(form->focusWidget(), focused);
        QCOMPARE(focusedMeanwhile, QList<QWidget*>());
        QVERIFY(Activate(form.get()));
        QCOMPARE(QApplication::focusWidget(), focused);
    }

    // Exit is never held off: whichever way it is asked for during the work, the work ends without
    // its outcome and the window closes.
    void exitEndsWork_data() {
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("way");
        for (const char* task : {"paste", "intersection", "copy"}) {
            for (const char* way : {"click", "press", "handler"}) {
                QTest::addRow("%s, %s", task, way) << task << way;
            }
        }
    }

    void exitEndsWork() {
        QFETCH(QString, task);
        QFETCH(QString, way);
        Prepare();
        const TSnapshot before = Snapshot(*form);
        // Slow enough that a press lands while the work runs.
        form->SetWorkTiming(Sliced(30, true));
        StartTask(task);
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
        QVERIFY(form->Working());
        if (way == "click") {
            QTest::mouseClick(form->Button3, Qt::LeftButton);
        } else if (way == "press") {
            PressThroughAccessibility(form->Button3);
        } else {
            form->Button3Click();
        }
        QTRY_VERIFY(!form->isVisible());
        QVERIFY(!form->Working());
        ExpectUnchanged(before);
    }

    // An assistive tool's press lands a tenth of a second after it is made. One made while the
    // work ran is refused even when the work has ended, finished or cancelled, by the time it
    // lands, and whether or not the progress window came up in between and released the button;
    // the next press, made at rest, runs.
    void pressMadeDuringWorkLandsAfterIt_data() {
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("progress");
        QTest::addColumn<bool>("cancelled");
        const char* const tasks[] = {"paste", "intersection", "copy"};
        const char* const buttons[] = {"Button4", "Button5", "Button6"};
        for (int task = 0; task < 3; ++task) {
            for (int button = 0; button < 3; ++button) {
                for (const bool progress : {false, true}) {
                    for (const bool cancelled : {false, true}) {
                        if (InSample({task, button, int(progress), int(cancelled)}, 2)) {
                            QTest::addRow("%s, %s, %s, %s", tasks[task], buttons[button],
                                          progress ? "progress window" : "no progress window",
                                          cancelled ? "cancelled" : "finished")
                                << tasks[task] << buttons[button] << progress << cancelled;
                        }
                    }
                }
            }
        }
    }

    void pressMadeDuringWorkLandsAfterIt() {
        QFETCH(QString, task);
        QFETCH(QString, button);
        QFETCH(bool, progress);
        QFETCH(bool, cancelled);
        Prepare();
        QPushButton* pressed = form->findChild<QPushButton*>(button);
        // Qt lands the press on a timer that repeats until it has fired once at the button; held
        // back while the work runs, it lands at the first tick after the work, however long that
        // took on this machine.
        TEventHeld clickHeld(pressed, QEvent::Timer, [&](QObject*) { return form->Working(); });
        // Slow enough that the press is made while the work runs.
        form->SetWorkTiming(Sliced(30, false));
        StartTask(task);
        QCoreApplication::processEvents();
        QVERIFY(form->Working());
        bool landed = false;
        bool landedAtRest = false;
        bool workAfter = false;
        TSnapshot atRest;
        // Qt releases the button just before its click reaches the window: what the window shows
        // then is what the press must leave.
        connect(pressed, &QPushButton::released, form.get(), [&] {
            atRest = Snapshot(*form);
            landedAtRest = !form->Working();
        });
        connect(pressed, &QPushButton::clicked, form.get(), [&] {
            landed = true;
            workAfter = form->Working();
        });

        PressThroughAccessibility(pressed);
        QVERIFY(pressed->isDown());
        if (progress) {
            // Up now, as it comes once Qt's wait for it is over.
            QProgressDialog* window = nullptr;
            QTRY_VERIFY((window = form->findChild<QProgressDialog*>()) != nullptr);
            window->show();
            QVERIFY(!pressed->isEnabled());
        }
        if (cancelled) {
            QTest::keyClick(form.get(), Qt::Key_Escape);
        }
        form->SetWorkTiming(Sliced(0, progress));
        QVERIFY(FinishWork(*form));
        QTRY_VERIFY(landed);
        QVERIFY(landedAtRest);
        QVERIFY(!workAfter);
        ExpectUnchanged(atRest);

        // Pressed again, at rest: the command runs.
        landed = false;
        PressThroughAccessibility(pressed);
        if (button == "Button4") {
            QTRY_VERIFY(landed);
            QVERIFY(workAfter);
            QVERIFY(FinishWork(*form));
        } else {
            QTRY_VERIFY(!(button == "Button5" ? L1 : L2).Started);
        }
    }

    // Once the window is closed, a command that still comes, such as a press that lands a moment
    // later, starts nothing and changes nothing: the program is on its way out.
    void commandsAfterCloseDoNothing() {
        Prepare();
        const TSnapshot before = Snapshot(*form);
        form->close();
        form->Button4Click();
        QVERIFY(!form->Working());
        form->Button5Click();
        form->Edit1PasteAsList();
        QChar enter(13);
        form->Edit2KeyPress(enter);
        QVERIFY(!form->Working());
        ExpectUnchanged(before);
    }

    // Keys that a user still typing may press as the progress window comes up, and that take it
    // with the focus, cancel nothing: the focus is on its bar, and its button is no default one.
    // Escape cancels, and so does the button pressed on purpose.
    void strayKeysCancelNothing_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("cancels");
        QTest::newRow("Return") << int(Qt::Key_Return) << false;
        QTest::newRow("Enter") << int(Qt::Key_Enter) << false;
        QTest::newRow("Space") << int(Qt::Key_Space) << false;
        QTest::newRow("a digit") << int(Qt::Key_5) << false;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << true;
        QTest::newRow("Tab, then Space") << int(Qt::Key_Tab) << true;
    }

    void strayKeysCancelNothing() {
        QFETCH(int, key);
        QFETCH(bool, cancels);
        Prepare();
        StartTask("paste");
        QProgressDialog* progress = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            progress = form->findChild<QProgressDialog*>();
            return progress != nullptr && progress->isVisible();
        }));
        QVERIFY(Activate(progress));
        QWidget* focus = QApplication::focusWidget();
        QCOMPARE(focus, progress->findChild<QProgressBar*>());
        QTest::keyClick(focus, Qt::Key(key));
        if (key == Qt::Key_Tab) {
            QCOMPARE(QApplication::focusWidget(), progress->findChild<QPushButton*>());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        }
        QCOMPARE(form->Working(), !cancels);
        if (!cancels) {
            QVERIFY(FinishWork(*form));
            QCOMPARE(ElementList(L1).size(), 20000 + 1 + 30000);
        }
    }

    // An Escape or a close that the first slice's wait for the screen handles ends the work there;
    // the slice then does nothing more.
    void endedWhileFirstSliceWaits_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("escape") << "escape";
        QTest::newRow("close") << "close";
    }

    void endedWhileFirstSliceWaits() {
        QFETCH(QString, how);
        Prepare();
        const TSnapshot before = Snapshot(*form);
        // Fires just before the first slice, in the same turn of the event loop: what it posts is
        // still queued when the slice begins, and is handled by its wait for the screen.
        QTimer::singleShot(0, form.get(), [this, how] {
            if (how == "escape") {
                QCoreApplication::postEvent(
                    form->Edit1, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            } else {
                QMetaObject::invokeMethod(form.get(), &QWidget::close, Qt::QueuedConnection);
            }
        });
        form->Edit1PasteAsList();
        QVERIFY(form->Working());
        QTRY_VERIFY(!form->Working());
        ExpectUnchanged(before);
        QCOMPARE(form->isVisible(), how != "close");
        QTRY_VERIFY(form->Idle());
    }

    // A menu left open when the work starts, which an assistive tool's press can do, closes: its
    // items would act on what the work reads.
    void menusCloseAsWorkStarts() {
        Prepare();
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {},
                          form->Edit1->mapTo(form.get(), QPoint(5, 5)));
        QVERIFY(OpenedMenu() != nullptr);
        form->SetWorkTiming(Sliced(0, false));
        form->Button4->click();
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QVERIFY(FinishWork(*form));
    }

    // Memory that runs out at any allocation of a task, or of an Enter, is said in Russian in the
    // usual box; nothing has changed, and what the task had built is given back.
    void outOfMemory_data() {
        QTest::addColumn<QString>("task");
        QTest::addColumn<int>("successes");
        QTest::newRow("paste, first element") << "paste" << 0;
        QTest::newRow("paste, in the middle") << "paste" << 15000;
        QTest::newRow("paste, last element") << "paste" << 29999;
        QTest::newRow("intersection, working arrays") << "intersection" << 0;
        QTest::newRow("intersection, pairs") << "intersection" << 40;
        QTest::newRow("intersection, result") << "intersection" << 10020;
        QTest::newRow("copy as a list") << "copy" << 0;
        QTest::newRow("enter") << "enter" << 0;
    }

    void outOfMemory() {
        QFETCH(QString, task);
        QFETCH(int, successes);
        Prepare();
        const TSnapshot before = Snapshot(*form);
        ErrorBoxWatcher boxes;
        FailAllocationAfter(static_cast<std::size_t>(successes));
        if (task == "enter") {
            QTest::keyClick(form->Edit2, Qt::Key_Return);
        } else {
            StartTask(task);
        }
        QVERIFY(QTest::qWaitFor([&] { return !form->Working() && boxes.Seen > 0; }, 20000));
        StopFailingAllocations();
        QCOMPARE(boxes.Seen, 1);
        QCOMPARE(boxes.Text, QString::fromUtf16(OutOfMemoryText) + '.');
        QCOMPARE(boxes.Title, Application->Title());
        QCOMPARE(boxes.Icon, QMessageBox::Critical);
        ExpectUnchanged(before);
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QTRY_VERIFY(form->Idle());
        // The window works as before.
        Enter(form->Edit2, "8");
        QCOMPARE(ElementList(L2).back(), 8);
    }
};

TAMREL_WINDOW_TEST_MAIN(LongWorkTest)

#include "LongWorkTest.moc"
