// With a program that holds the clipboard and never answers (SilentClipboardOwner, on a real X
// server): the entry box's menu opens without asking that program anything, and offers to paste;
// a paste as a list asks it, and when Qt gives up waiting, says so in the error box and changes
// nothing.
#include "ErrorBoxWatcher.h"
#include "Unit1.h"
#include "WindowTestCase.h"
#include "WindowTesting.h"
#include "WindowTexts.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

class SilentClipboardTest : public TWindowTestCase {
    Q_OBJECT

public:
    SilentClipboardTest() : TWindowTestCase(true) {}

private:
    QProcess holder_;
    QStringList requests_;

    QMenu* OpenEditMenu() {
        const QPoint inWindow = form->Edit1->mapTo(form.get(), QPoint(5, 5));
        QElapsedTimer opening;
        opening.start();
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, inWindow);
        QMenu* menu = OpenedMenu();
        qInfo("the menu was open after %lld ms", static_cast<long long>(opening.elapsed()));
        return menu;
    }

    // What the holder has been asked for so far.
    QStringList Requests() {
        QCoreApplication::processEvents();
        while (holder_.canReadLine()) {
            requests_.append(QString::fromUtf8(holder_.readLine()).trimmed());
        }
        return requests_;
    }

    // What the holder has been asked for by this program until now: another program asks it
    // for a target of its own, and the X server hands the holder the requests in the order it
    // took them, so that what this program asked before comes first.
    QStringList RequestsUntilNow() {
        // Whatever this program has to send goes out first.
        QCoreApplication::processEvents();
        QGuiApplication::sync();
        const QString barrier = QStringLiteral("request TAMREL_BARRIER");
        QProcess asking;
        asking.start(QStringLiteral("xclip"),
                     {"-selection", "clipboard", "-o", "-t", "TAMREL_BARRIER"});
        const bool seen = QTest::qWaitFor([&] { return Requests().contains(barrier); }, 60000);
        asking.kill();
        asking.waitForFinished();
        QStringList requests = Requests();
        requests.removeAll(barrier);
        requests_ = requests;
        if (!seen) {
            // Fails the comparison, and says why.
            requests.append(QStringLiteral("(no word from the holder within a minute)"));
        }
        return requests;
    }

private slots:
    void initTestCase() {
        holder_.start(qEnvironmentVariable("TAMREL_SILENT_OWNER"), {});
        QVERIFY(holder_.waitForStarted());
        QVERIFY(holder_.waitForReadyRead(10000));
        QCOMPARE(holder_.readLine().trimmed(), QByteArray("holding the clipboard"));
    }

    void cleanupTestCase() {
        holder_.kill();
        holder_.waitForFinished();
    }

    void menuAsksTheHolderNothing() {
        QMenu* menu = OpenEditMenu();
        QVERIFY(menu != nullptr);
        // What it holds is not known without asking: both pastes are offered.
        QVERIFY(MenuItem(menu, QString::fromUtf16(PasteAsListText))->isEnabled());
        QCOMPARE(RequestsUntilNow(), QStringList());
        menu->close();
    }

    void silentPasteSaysSo() {
        Enter(form->Edit1, "7");
        form->Edit1->setText("typed");
        ErrorBoxWatcher boxes;
        QMenu* menu = OpenEditMenu();
        QVERIFY(menu != nullptr);
        MenuItem(menu, QString::fromUtf16(PasteAsListText))->trigger();
        // Qt waits some seconds for the holder's answer before it gives up.
        QVERIFY(QTest::qWaitFor([&] { return boxes.Seen > 0 && !form->Working(); }, 60000));
        QCOMPARE(boxes.Seen, 1);
        QCOMPARE(boxes.Text, QString::fromUtf16(ClipboardSilentText) + '.');
        QCOMPARE(boxes.Icon, QMessageBox::Critical);
        QCOMPARE(ElementList(L1), QList<int>{7});
        QCOMPARE(form->Label2->text(), QStringLiteral("7"));
        QCOMPARE(form->Edit1->text(), QStringLiteral("typed"));
        QVERIFY(Requests().contains("request TARGETS"));
    }
};

TAMREL_WINDOW_TEST_MAIN(SilentClipboardTest)

#include "SilentClipboardTest.moc"
