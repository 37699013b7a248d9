// Pasting from another program on a real X server, as a holder of the clipboard answers, well or
// badly (tests/desktop/ClipboardHolder.cpp): the entry box's menu opens without asking the holder
// anything, and offers to paste; a paste asks it, and while it waits the window answers and can
// be cancelled or closed; a holder that does not hand its text over, or offers none, is said so
// in the error box, and nothing changes; a text handed over in parts is entered whole.
#include "Announcer.h"
#include "ErrorBoxWatcher.h"
#include "Unit1.h"
#include "WindowTestCase.h"
#include "WindowTesting.h"
#include "WindowTexts.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

class ClipboardHolderTest : public TWindowTestCase {
    Q_OBJECT

public:
    ClipboardHolderTest() : TWindowTestCase(true) {}

private:
    std::unique_ptr<QProcess> holder_;
    QStringList requests_;

    // Starts a holder of the clipboard that answers as mode says.
    bool Hold(const QString& mode, const QStringList& more = {}) {
        Release();
        holder_ = std::make_unique<QProcess>();
        holder_->start(qEnvironmentVariable("TAMREL_CLIPBOARD_HOLDER"), QStringList{mode} + more);
        return holder_->waitForStarted() && holder_->waitForReadyRead(60000) &&
               holder_->readLine().trimmed() == "holding the clipboard";
    }

    void Release() {
        if (holder_ != nullptr) {
            holder_->kill();
            holder_->waitForFinished();
            holder_.reset();
        }
        requests_.clear();
    }

    QMenu* OpenEditMenu() {
        const QPoint inWindow = form->Edit1->mapTo(form.get(), QPoint(5, 5));
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, inWindow);
        return OpenedMenu();
    }

    // What the holder has been asked for so far.
    QStringList Requests() {
        QCoreApplication::processEvents();
        while (holder_->canReadLine()) {
            requests_.append(QString::fromUtf8(holder_->readLine()).trimmed());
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

    // Chooses «Вставить как список» in Edit1's menu.
    void PasteIntoEdit1() {
        QMenu* menu = OpenEditMenu();
        QVERIFY(menu != nullptr);
        MenuItem(menu, QString::fromUtf16(PasteAsListText))->trigger();
    }

private slots:
    void cleanup() {
        Release();
        TWindowTestCase::cleanup();
    }

    void menuAsksTheHolderNothing() {
        QVERIFY(Hold("silent"));
        QMenu* menu = OpenEditMenu();
        QVERIFY(menu != nullptr);
        // What it holds is not known without asking: both pastes are offered.
        QVERIFY(MenuItem(menu, QString::fromUtf16(PasteAsListText))->isEnabled());
        QCOMPARE(RequestsUntilNow(), QStringList());
        menu->close();
    }

    // However the holder answers, the paste ends with one true message, and the window answers
    // all the while it waits.
    void pasteSaysWhatCame_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("entered");
        const QString silent = QString::fromUtf16(ClipboardSilentText) + '.';
        const QString noText = QString::fromUtf16(NoTextToPasteText) + '.';
        QTest::newRow("silent") << "silent" << silent << 0;
        QTest::newRow("names its targets only") << "targets" << silent << 0;
        QTest::newRow("ends when asked for the text") << "dies" << silent << 0;
        QTest::newRow("an image only") << "image" << noText << 0;
        QTest::newRow("an empty text") << "empty" << noText << 0;
        QTest::newRow("Latin-1") << "latin1" << QStringLiteral("'é' is not a valid integer value.")
                                 << 0;
        QTest::newRow("200,000 numbers in parts") << "numbers"
                                                  << "" << 200000;
    }

    void pasteSaysWhatCame() {
        QFETCH(QString, mode);
        QFETCH(QString, box);
        QFETCH(int, entered);
        QVERIFY(Hold(mode, {"200000"}));
        Enter(form->Edit1, "7");
        form->Edit1->setText("typed");
        ErrorBoxWatcher boxes;
        // The event loop's turns while the paste waits, a timer's ticks apart.
        int turns = 0;
        QTimer ticks;
        connect(&ticks, &QTimer::timeout, [&] { ++turns; });
        ticks.start(50);
        QElapsedTimer waited;
        waited.start();
        PasteIntoEdit1();
        QVERIFY(QTest::qWaitFor([&] { return !form->Working(); }, 60000));
        ticks.stop();
        QTRY_COMPARE(boxes.Seen, box.isEmpty() ? 0 : 1);
        QCOMPARE(boxes.Text, box);
        if (entered == 0) {
            QCOMPARE(ElementList(L1), QList<int>{7});
            QCOMPARE(form->Label2->text(), QStringLiteral("7"));
        } else {
            QCOMPARE(ElementList(L1).size(), entered + 1);
            QCOMPARE(form->Label2->text().left(4), QStringLiteral("7123"));
            QCOMPARE(form->findChild<TAnnouncer*>()->Text(),
                     QStringLiteral("Вставлено элементов: 200\u00A0000"));
        }
        QCOMPARE(form->Edit1->text(), QStringLiteral("typed"));
        QVERIFY(Requests().contains("request TARGETS"));
        // The window was not held while it waited: over the holder's seconds of silence a
        // held event loop ticks once or not at all, a free one about a hundred times, and even a
        // busy machine gives it a tenth of those. (A short paste shows nothing either way.)
        qInfo("the paste took %lld ms; the timer ticked %d times",
              static_cast<long long>(waited.elapsed()), turns);
        if (box == QString::fromUtf16(ClipboardSilentText) + '.') {
            QVERIFY2(turns >= 10, qPrintable(QString::number(turns)));
        }
    }

    // While the paste waits for a holder that does not answer, its progress window comes up, and
    // the paste is cancelled, or the window closed, at once.
    void waitingPasteEnds_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("escape") << "escape";
        QTest::newRow("cancel button") << "cancel button";
        QTest::newRow("window closed") << "window closed";
        QTest::newRow("exit button") << "exit button";
    }

    void waitingPasteEnds() {
        QFETCH(QString, how);
        QVERIFY(Hold("silent"));
        Enter(form->Edit1, "7");
        ErrorBoxWatcher boxes;
        PasteIntoEdit1();
        QProgressDialog* progress = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                progress = form->findChild<QProgressDialog*>();
                return progress != nullptr && progress->isVisible();
            },
            60000));
        QVERIFY(form->Working());
        QElapsedTimer ending;
        ending.start();
        if (how == "escape") {
            QTest::keyClick(form.get(), Qt::Key_Escape);
        } else if (how == "cancel button") {
            QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
        } else if (how == "window closed") {
            form->close();
        } else {
            QTest::mouseClick(form->Button3, Qt::LeftButton);
        }
        QVERIFY(!form->Working());
        qInfo("ended %lld ms after it was asked to", static_cast<long long>(ending.elapsed()));
        QCOMPARE(form->isVisible(), how == "escape" || how == "cancel button");
        QCOMPARE(ElementList(L1), QList<int>{7});
        QCOMPARE(boxes.Seen, 0);
    }
};

TAMREL_WINDOW_TEST_MAIN(ClipboardHolderTest)

#include "ClipboardHolderTest.moc"
