// Pasting from another program on a real X server, as a holder of the clipboard answers, well or
// badly (tests/desktop/ClipboardHolder.cpp): the entry box's menu opens without asking the holder
// anything, and offers to paste; a paste asks it, and while it waits the window answers and can
// be cancelled or closed; a holder that does not hand its text over, or offers none, is said so
// in the error box, and nothing changes; a text handed over in parts is entered whole.
#include "Announcer.h"
#include "ClipboardOwnCopy.h"
#include "ClipboardRead.h"
#include "ErrorBoxWatcher.h"
#include "Unit1.h"
#include "WindowTestCase.h"
#include "WindowTesting.h"
#include "WindowTexts.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

class ClipboardHolderTest : public TWindowTestCase {
    Q_OBJECT

    // The most a text may take in these tests: far less than the machine's memory, so that a
    // holder that never stops sending meets it in a moment.
    static constexpr std::uint64_t TestCeiling = std::uint64_t{4} << 20;

public:
    ClipboardHolderTest() : TWindowTestCase(true) {}

private:
    std::unique_ptr<QProcess> holder_;
    QStringList requests_;

    // Starts a holder of the clipboard that answers as mode says.
    bool Hold(const QString& mode, const QStringList& more = {}) {
        Release();
        holder_ = std::make_unique<QProcess>();
        holder_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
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
    // all the while it waits. A text that came in part, or not as its holder said, is refused
    // whole: nothing of it is entered.
    void pasteSaysWhatCame_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("informative");
        QTest::addColumn<QList<int>>("entered");
        QTest::addColumn<bool>("waits");
        const auto box = [](const QString& message) { return message + '.'; };
        const QString silent = box(ClipboardRefusalText(TClipboardRefusal::NotHandedOver));
        const QString noText = box(QString::fromUtf16(NoTextToPasteText));
        const QString incomplete = box(ClipboardRefusalText(TClipboardRefusal::Incomplete));
        const QString notText = box(ClipboardRefusalText(TClipboardRefusal::NotText));
        const auto invalid = [](const char* piece) {
            return QString::fromUtf8(piece) + "' is not a valid integer value.";
        };
        const QList<int> none;
        const auto row = [](const char* name, const char* mode, const QString& argument,
                            const QString& shown, const QString& under, const QList<int>& entered,
                            bool waits = false) {
            QTest::newRow(name) << mode << argument << shown << under << entered << waits;
        };
        row("silent", "silent", "", silent, "", none, true);
        row("names its targets only", "targets", "", silent, "", none, true);
        row("ends when asked for the text", "dies", "", silent, "", none);
        row("an image only", "image", "", noText, "", none);
        row("an empty text", "empty", "", noText, "", none);
        row("Latin-1", "latin1", "", "'" + invalid("é"), "Элемент 3 из 3.", none);
        QList<int> numbers;
        for (int i = 1; i <= 200000; ++i) {
            numbers.append(i);
        }
        row("200,000 numbers in parts", "numbers", "200000", "", "", numbers);
        // What the text's type says of its bytes holds, or the paste says where it does not.
        QTest::newRow("UTF-8 cut off in a character at the end")
            << "UTF8_STRING"
            << "3130203230203330c3" << box(ClipboardEncodingText("UTF-8", true, false, 9, 9)) << ""
            << none << false;
        QTest::newRow("UTF-8 broken in the middle")
            << "UTF8_STRING"
            << "313020c3203230" << box(ClipboardEncodingText("UTF-8", false, false, 4, 7)) << ""
            << none << false;
        QTest::newRow("Latin-1 handed over as UTF-8")
            << "UTF8_STRING"
            << "636166e9" << box(ClipboardEncodingText("UTF-8", true, false, 4, 4)) << "" << none
            << false;
        QTest::newRow("a null at the end") << "UTF8_STRING"
                                           << "31203200"
                                           << ""
                                           << "" << QList<int>{1, 2} << false;
        row("COMPOUND_TEXT only", "COMPOUND_TEXT", "3120322033", "", "", {1, 2, 3});
        row("COMPOUND_TEXT in ISO 8859-1", "COMPOUND_TEXT", "3120e9", "'" + invalid("é"),
            "Элемент 2 из 2.", none);
        row("COMPOUND_TEXT with UTF-8", "COMPOUND_TEXT", "31201b2547d0961b2540", "'" + invalid("Ж"),
            "Элемент 2 из 2.", none);
        QTest::newRow("COMPOUND_TEXT in a set not read")
            << "COMPOUND_TEXT"
            << "31201b2d4cb6" << box(ClipboardEncodingText("COMPOUND_TEXT", false, true, 3, 6))
            << "" << none << false;
        // A holder that hands its parts over out of turn.
        row("a part written over before it was taken", "skip", "200000", incomplete, "", none);
        row("a part written twice", "repeat", "200000", incomplete, "", none);
        row("shorter than it said", "short", "200000", incomplete, "", none);
        row("a part of another type", "retype", "200000", incomplete, "", none);
        row("the clipboard taken anew meanwhile", "retake", "200000",
            box(ClipboardRefusalText(TClipboardRefusal::Changed)), "", none);
        row("never stops sending", "endless", "",
            box(ClipboardRefusalText(TClipboardRefusal::TooLong, TestCeiling)), "", none);
        row("bytes of another type", "wrongtype", "", notText, "", none);
        row("units of 16 bits", "format16", "", notText, "", none);
    }

    void pasteSaysWhatCame() {
        QFETCH(QString, mode);
        QFETCH(QString, argument);
        QFETCH(QString, box);
        QFETCH(QString, informative);
        QFETCH(QList<int>, entered);
        QFETCH(bool, waits);
        SetClipboardTextCeiling(TestCeiling);
        QVERIFY(Hold(mode, {argument}));
        Enter(form->Edit1, "7");
        form->Edit1->setText("typed");
        auto* announcer = form->findChild<TAnnouncer*>();
        const QString announced = announcer->Text();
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
        QCOMPARE(boxes.Informative, informative);
        QList<int> expected{7};
        expected.append(entered);
        QCOMPARE(ElementList(L1), expected);
        QCOMPARE(form->Label2->text(), Concatenated(expected));
        QCOMPARE(announcer->Text(),
                 entered.isEmpty() ? announced
                                   : QStringLiteral("Вставлено элементов: %1")
                                         .arg(QLocale(QLocale::Russian).toString(entered.size())));
        QCOMPARE(form->Edit1->text(), QStringLiteral("typed"));
        QVERIFY(Requests().contains("request TARGETS"));
        // The window was not held while it waited: over the holder's seconds of silence a
        // held event loop ticks once or not at all, a free one about a hundred times, and even a
        // busy machine gives it a tenth of those. (A short paste shows nothing either way.)
        qInfo("the paste took %lld ms; the timer ticked %d times",
              static_cast<long long>(waited.elapsed()), turns);
        if (waits) {
            QVERIFY2(turns >= 10, qPrintable(QString::number(turns)));
        }
    }

    // A paste into an entry box, whichever way it is asked for, reads the text as a paste as a
    // list does: the window answers while it waits, a holder that does not hand its text over is
    // said so, and a text longer than the box can hold is refused whole.
    void boxPaste_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        const QString silent = ClipboardRefusalText(TClipboardRefusal::NotHandedOver) + '.';
        const QString tooLong =
            QStringLiteral("Текст из буфера обмена не помещается в поле ввода: в нём знаков "
                           "40\u00A0000, а поле примет ещё 32\u00A0762; ничего не вставлено.");
        for (const char* way : {"ctrl+V", "shift+Insert", "menu", "middle click"}) {
            const QByteArray name(way);
            QTest::newRow(name + ", a number") << way << "UTF8_STRING"
                                               << "3132"
                                               << ""
                                               << "typ12ed";
            QTest::newRow(name + ", silent") << way << "silent"
                                             << "" << silent << "typed";
        }
        QTest::newRow("too long for the box")
            << "ctrl+V"
            << "UTF8_STRING" << QString(QByteArray(40000, '1').toHex()) << tooLong << "typed";
        QTest::newRow("broken in a character")
            << "ctrl+V"
            << "UTF8_STRING"
            << "31c3" << ClipboardEncodingText("UTF-8", true, false, 2, 2) + '.' << "typed";
    }

    void boxPaste() {
        QFETCH(QString, way);
        QFETCH(QString, mode);
        QFETCH(QString, argument);
        QFETCH(QString, box);
        QFETCH(QString, text);
        const bool primary = way == "middle click";
        QVERIFY(Hold(mode, {argument, primary ? "PRIMARY" : "CLIPBOARD"}));
        form->Edit1->setText("typed");
        form->Edit1->setFocus();
        form->Edit1->setCursorPosition(3);
        ErrorBoxWatcher boxes;
        int turns = 0;
        QTimer ticks;
        connect(&ticks, &QTimer::timeout, [&] { ++turns; });
        ticks.start(50);
        if (way == "ctrl+V") {
            QTest::keyClick(form->Edit1, Qt::Key_V, Qt::ControlModifier);
        } else if (way == "shift+Insert") {
            QTest::keyClick(form->Edit1, Qt::Key_Insert, Qt::ShiftModifier);
        } else if (way == "menu") {
            QMenu* menu = OpenEditMenu();
            QVERIFY(menu != nullptr);
            QAction* paste = nullptr;
            for (QAction* item : menu->actions()) {
                if (item->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste"))) {
                    paste = item;
                }
            }
            QVERIFY(paste != nullptr && paste->isEnabled());
            paste->trigger();
        } else {
            // The press puts the cursor where it is, the release pastes there.
            const QPoint at =
                form->Edit1->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            QTest::mouseClick(form->Edit1, Qt::MiddleButton, {}, at);
        }
        QVERIFY(QTest::qWaitFor([&] { return !form->Working(); }, 60000));
        ticks.stop();
        QTRY_COMPARE(boxes.Seen, box.isEmpty() ? 0 : 1);
        QCOMPARE(boxes.Text, box);
        QCOMPARE(form->Edit1->text(), text);
        QVERIFY(!L1.Started);
        if (mode == "silent") {
            QVERIFY2(turns >= 10, qPrintable(QString::number(turns)));
        }
    }

    // A copy as a list is handed to other programs whole, to several at once, a part at a time,
    // in every text target, and nothing of it is kept once another program takes the clipboard.
    void copyHandedToOtherPrograms() {
        const int count = 200000;
        QString numbers;
        QByteArray lines;
        for (int i = 1; i <= count; ++i) {
            numbers += QString::number(-i) + ' ';
            lines += QByteArray::number(-i) + '\n';
        }
        QGuiApplication::clipboard()->setText(numbers);
        form->Edit1PasteAsList();
        QVERIFY(FinishWork(*form));
        QCOMPARE(ElementList(L1).size(), count);
        QMenu* menu = form->Label2->CreateMenu(form.get());
        MenuItem(menu, QString::fromUtf16(CopyAsListItemText))->trigger();
        delete menu;
        QVERIFY(FinishWork(*form));
        QVERIFY(QGuiApplication::clipboard()->ownsClipboard());

        // Read by other programs, three at a time, as the window goes on.
        std::vector<std::unique_ptr<QProcess>> readers;
        for (const char* target : {"UTF8_STRING", "UTF8_STRING", "STRING"}) {
            readers.push_back(std::make_unique<QProcess>());
            readers.back()->start(QStringLiteral("xclip"),
                                  {"-o", "-selection", "clipboard", "-t", target});
        }
        for (const auto& reader : readers) {
            QVERIFY(
                QTest::qWaitFor([&] { return reader->state() == QProcess::NotRunning; }, 60000));
            QCOMPARE(reader->exitCode(), 0);
            const QByteArray read = reader->readAllStandardOutput();
            QCOMPARE(read.size(), lines.size());
            QVERIFY(read == lines);
        }
        QVERIFY(!OwnCopyText(QClipboard::Clipboard).isEmpty());

        // Another program's copy, while a reader takes this one in parts: the reader gets it all,
        // and then nothing of it is kept.
        QProcess late;
        late.start(QStringLiteral("xclip"), {"-o", "-selection", "clipboard"});
        QVERIFY(QTest::qWaitFor([] { return CopyTransfersUnderWay() > 0; }, 60000));
        QVERIFY(Hold("UTF8_STRING", {"3132"}));
        QVERIFY(QTest::qWaitFor([&] { return late.state() == QProcess::NotRunning; }, 60000));
        QVERIFY(late.readAllStandardOutput() == lines);
        QCOMPARE(CopyTransfersUnderWay(), 0);
        QVERIFY(
            QTest::qWaitFor([] { return !QGuiApplication::clipboard()->ownsClipboard(); }, 60000));
        QVERIFY(OwnCopyText(QClipboard::Clipboard).isNull());
        QProcess reader;
        reader.start(QStringLiteral("xclip"), {"-o", "-selection", "clipboard"});
        QVERIFY(reader.waitForFinished(60000));
        QCOMPARE(reader.readAllStandardOutput(), QByteArray("12"));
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
