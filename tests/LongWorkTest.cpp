// Long work in the window: a paste, an intersection and a copy as a list, each taken a slice at a
// time. Cancelled at any slice, in any of the ways a user has, each leaves every list, line, edit
// box and the clipboard as they were; input that comes while it runs is dropped, not held back;
// memory that runs out anywhere leaves everything as it was, says so, and is given back.
#include "Application.h"
#include "ErrorBoxWatcher.h"
#include "SystemMemory.h"
#include "Unit1.h"
#include "WindowTestCase.h"
#include "WindowTesting.h"
#include "WindowTexts.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Everything a task could change.
struct TSnapshot {
    QList<int> First, Second, Result;
    QString Line1, Line2, ResultLine, Edit1, Edit2, Clipboard;
};

TSnapshot Snapshot(const TForm1& form) {
    return {ElementList(L1),     ElementList(L2),     ElementList(L),
            form.Label2->text(), form.Label4->text(), form.Label5->text(),
            form.Edit1->text(),  form.Edit2->text(),  QGuiApplication::clipboard()->text()};
}

} // namespace

class LongWorkTest : public TWindowTestCase {
    Q_OBJECT

private:
    // A window whose work takes the least it can per slice, and shows its progress at once: each
    // slice is one step of a known size, so that a task takes the same slices every time.
    void OpenSlicedWindow() {
        form = std::make_unique<TForm1>(nullptr, TWorkTiming{0, 0, 0, 0});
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
    // text on the clipboard: all that a task must leave as it was.
    void Prepare() {
        Fill(1, NumberLines(20000, 0));
        Fill(2, NumberLines(20000, 10000));
        Enter(form->Edit1, "-5");
        Enter(form->Edit2, "-5");
        form->Button4Click();
        QVERIFY(FinishWork(*form));
        Enter(form->Edit2, "7");
        form->Edit1->setText("typed");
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

    // The number of slices the task takes to its end, counted on a dry run.
    int SlicesOf(const QString& task) {
        Prepare();
        StartTask(task);
        int slices = 0;
        while (form->Working() && slices < 100000) {
            QCoreApplication::processEvents();
            ++slices;
        }
        return slices;
    }

    void ExpectUnchanged(const TSnapshot& before) {
        const TSnapshot now = Snapshot(*form);
        QCOMPARE(now.First, before.First);
        QCOMPARE(now.Second, before.Second);
        QCOMPARE(now.Result, before.Result);
        QCOMPARE(now.Line1, before.Line1);
        QCOMPARE(now.Line2, before.Line2);
        QCOMPARE(now.ResultLine, before.ResultLine);
        QCOMPARE(now.Edit1, before.Edit1);
        QCOMPARE(now.Edit2, before.Edit2);
        QCOMPARE(now.Clipboard, before.Clipboard);
    }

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
        for (const char* task : {"paste", "intersection", "copy"}) {
            for (const char* when : {"first", "half", "95%", "last"}) {
                for (const char* how : {"escape", "button", "close progress", "close window"}) {
                    QTest::addRow("%s, %s, %s", task, when, how) << task << when << how;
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
        OpenSlicedWindow();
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
        const QPointer<QProgressDialog> shown = progress;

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
        QTRY_VERIFY(shown.isNull());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(form->isVisible(), how != "close window");
        // What the task had built is given back.
        QTRY_VERIFY(form->Idle());
    }

    // Clicks, keys and menus meant for the window while the work runs are dropped: none of them
    // acts afterwards.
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
        for (QPushButton* button : {form->Button5, form->Button6, form->Button3, form->Button4}) {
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
