// Feedback on long work: through every slice of a paste, an intersection and a copy as a list the
// busy cursor is on and, once shown, the progress window stays up with a value that only grows;
// afterwards both are gone. Short work shows neither.
#include "Application.h"
#include "Unit1.h"
#include "WindowTestCase.h"
#include "WindowTesting.h"
#include "WindowTexts.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QProgressDialog>
#include <QTest>

#include <memory>

class BusyCursorTest : public TWindowTestCase {
    Q_OBJECT

private:
    bool Fill(int which, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        which == 1 ? form->Edit1PasteAsList() : form->Edit2PasteAsList();
        return FinishWork(*form);
    }

private slots:
    void feedbackThroughEveryPhase_data() {
        QTest::addColumn<QString>("task");
        QTest::addColumn<int>("elements");
        QTest::addColumn<bool>("longWork");
        for (const char* task : {"paste", "intersection", "copy"}) {
            QTest::addRow("%s, short", task) << task << 3 << false;
            QTest::addRow("%s, long", task) << task << 50000 << true;
        }
    }

    void feedbackThroughEveryPhase() {
        QFETCH(QString, task);
        QFETCH(int, elements);
        QFETCH(bool, longWork);
        // Long work takes a slice for each of its steps and shows its progress window at once, so
        // that every phase is seen with it; short work runs as it does for the user.
        form =
            std::make_unique<TForm1>(nullptr, longWork ? TWorkTiming{0, 0, 0, 0} : TWorkTiming{});
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(Fill(1, NumberLines(elements, 0)));
        QVERIFY(Fill(2, NumberLines(elements, elements / 2)));
        QGuiApplication::clipboard()->setText(NumberLines(elements, 7));

        QList<int> cursors;
        QList<int> values;
        int slicesWithoutProgress = 0;
        if (task == "paste") {
            form->Edit1PasteAsList();
        } else if (task == "intersection") {
            form->Button4Click();
        } else {
            QMenu* menu = form->Label2->CreateMenu(form.get());
            MenuItem(menu, QString::fromUtf16(CopyAsListItemText))->trigger();
            delete menu;
        }
        while (form->Working()) {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            cursors.append(cursor != nullptr ? int(cursor->shape()) : -1);
            const QProgressDialog* progress = form->findChild<QProgressDialog*>();
            if (progress != nullptr && progress->isVisible()) {
                values.append(progress->value());
            } else {
                ++slicesWithoutProgress;
            }
            QCoreApplication::processEvents();
        }
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        const QProgressDialog* progress = form->findChild<QProgressDialog*>();
        QVERIFY(progress == nullptr || !progress->isVisible());
        if (!longWork) {
            // A paste waits a turn of the event loop for its menu to close, and gives the loop
            // back once it has read the clipboard; the others end before the command returns.
            QCOMPARE(form->WorkSlices(), task == "paste" ? 2 : 1);
            QCOMPARE(cursors.count(int(Qt::BusyCursor)), cursors.size());
            QCOMPARE(cursors.isEmpty(), task != "paste");
            QVERIFY(values.isEmpty());
            return;
        }
        QVERIFY(cursors.size() > 10);
        QCOMPARE(cursors, QList<int>(cursors.size(), int(Qt::BusyCursor)));
        // Shown from the first slice on (a paste's first turns wait for its menu to close), it
        // stays until the end and only grows, from the start of the work to near its end.
        QVERIFY(slicesWithoutProgress <= 2);
        for (qsizetype i = 1; i < values.size(); ++i) {
            QVERIFY2(values[i] >= values[i - 1], qPrintable(QString::number(i)));
        }
        QVERIFY(values.front() < 20);
        QVERIFY(values.back() > 80);
    }
};

TAMREL_WINDOW_TEST_MAIN(BusyCursorTest)

#include "BusyCursorTest.moc"
