// The window, its error box and its tooltips on a small screen (1024 x 768), at scale 1 and 2:
// everything opens whole on the screen's available area, whatever the user typed.
#include "Application.h"
#include "ErrorBoxWatcher.h"
#include "Unit1.h"
#include "WindowTestCase.h"
#include "WindowTesting.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QWindow>

#include <memory>

// Drives the form that the base class provides and measures what it opens against the screen. The
// screen size is checked first, since the numbers below hold for that size only. Rejected text
// then goes from Edit1 through Enter into an error box, whose frame, buttons and wording
// ErrorBoxWatcher records for the checks. The last test fills the shared list L1 directly and
// measures the tooltip over Label2.
class SmallScreenTest : public TWindowTestCase {
    Q_OBJECT

private slots:
    // Geometry is in device-independent pixels, so it is multiplied back: at ratio 2, 512 x 384
    // becomes 1024 x 768. QtTest runs no test function once this one fails, so a wrong screen is
    // reported here and not as misplaced windows.
    void initTestCase() {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(screen.size() * QGuiApplication::primaryScreen()->devicePixelRatio(),
                 QSize(1024, 768));
    }

    void windowOpensWholeOnTheScreen() {
        const QRect available = form->screen()->availableGeometry();
        // At scale 2 the screen is 512 x 384 device-independent pixels: the window is moved
        // just enough; at scale 1 it stands where it was drawn.
        const QPoint expected =
            form->screen()->devicePixelRatio() > 1.5 ? QPoint(91, 62) : QPoint(192, 114);
        // With an outer size of 421 x 322, the scale 2 position is the last one that fits: 512 -
        // 421 = 91 and 384 - 322 = 62. At scale 1 the right and bottom edges come to 613 and 436,
        // well inside.
        QCOMPARE(form->pos(), expected);
        const QRect outer(form->pos(), QSize(421, 322));
        QVERIFY(available.contains(outer));
        // The frame depends on the window system, so the one Qt reports is checked as well as the
        // fixed outer size.
        QVERIFY(available.contains(form->frameGeometry()));
    }

    void errorBoxFitsTheScreen_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("shortened");
        QString word;
        // One word without a blank gives a line nowhere to break. It fails as a number because it
        // is far beyond 32 bits, not because of a letter.
        for (int i = 0; word.size() < 30000; ++i) {
            word += QString::number(i % 10);
        }
        QString words;
        while (words.size() < 30000) {
            words += QStringLiteral("12 ab ");
        }
        QString hebrew;
        // The first letter is Hebrew, which is what later selects the quoting with direction
        // marks; the digits mix in text of the other direction.
        while (hebrew.size() < 30000) {
            hebrew += QStringLiteral("שלום 12 ");
        }
        QTest::newRow("short") << "abc" << false;
        QTest::newRow("a sentence") << QStringLiteral("one two three four five six") << false;
        QTest::newRow("30,000-character word") << word.left(30000) << true;
        QTest::newRow("30,000-character text of words") << words.left(30000) << true;
        QTest::newRow("32,767 characters, the box's limit") << word.left(32767) << true;
        QTest::newRow("30,000 characters right to left") << hebrew.left(30000) << true;
    }

    void errorBoxFitsTheScreen() {
        QFETCH(QString, typed);
        QFETCH(bool, shortened);
        // The watcher has to exist before Enter is pressed, because the box has already come and
        // gone when keyClick returns.
        ErrorBoxWatcher boxes;
        form->Edit1->setText(typed);
        // A line edit cuts text at its maximum length, so this makes sure that the long text
        // really is in the box before it is entered.
        QCOMPARE(form->Edit1->text(), typed);
        QTest::keyClick(form->Edit1, Qt::Key_Return);
        QCOMPARE(boxes.Seen, 1);

        QVERIFY2(boxes.Screen.contains(boxes.Frame), qPrintable(QString("box %1,%2 %3x%4")
                                                                    .arg(boxes.Frame.x())
                                                                    .arg(boxes.Frame.y())
                                                                    .arg(boxes.Frame.width())
                                                                    .arg(boxes.Frame.height())));
        for (const QRect& button : boxes.Buttons) {
            QVERIFY(boxes.Screen.contains(button));
            QVERIFY(boxes.Frame.contains(button));
        }
        QVERIFY(boxes.OkIsTheButton);

        // A text that starts right to left is wrapped in an isolate (U+2068 to U+2069) after a
        // left-to-right mark, so that it cannot reorder the English sentence around it. Reading
        // the first character needs a non-empty text, which each row gives.
        const bool setApart = typed.front().direction() == QChar::DirR;
        const QString open = setApart ? QStringLiteral("\u200E'\u2068") : QString("'");
        const QString close = setApart ? QStringLiteral("\u2069'") : QString("'");
        const QString whole = open + typed + close + " is not a valid integer value.";
        if (!shortened) {
            QCOMPARE(boxes.Text, whole);
            QCOMPARE(boxes.Details, QString());
            QCOMPARE(boxes.ButtonCount, 1);
            return;
        }
        // The whole message stays in the details, to be shown and copied; the box quotes the
        // text's start and end with an ellipsis between.
        QCOMPARE(boxes.Details, whole);
        QCOMPARE(boxes.ButtonCount, 2);
        QVERIFY(boxes.Text.startsWith(open + typed.left(10)));
        QVERIFY(boxes.Text.endsWith(typed.right(10) + close + " is not a valid integer value."));
        QCOMPARE(boxes.Text.count(QChar(u'…')), 1);
        // A fixed bound, whatever the length typed: the quoted part must not grow with the text.
        QVERIFY(boxes.Text.size() < 400);
        QCOMPARE(form->Edit1->text(), typed);
        QVERIFY(!L1.Started);
    }

    void tooltipOfALongListFitsTheScreen() {
        for (int i = 0; i < 20000; ++i) {
            // Values from -1000000 down to -1019999 have eight characters each, 160,000 in all,
            // far more than a tooltip on this screen could show whole.
            AppendValue(L1, -1000000 - i);
        }
        Enter(form->Edit1, "5");
        Enter(form->Edit2, "5");
        // Qt by default shows tooltips only in the active window, and only after the mouse has
        // rested a while, hence the activation here and the repeated check below.
        QVERIFY(Activate(form.get()));
        QTest::mouseMove(form->windowHandle(), form->Label2->mapTo(form.get(), QPoint(3, 6)));
        QTRY_VERIFY(QToolTip::isVisible());
        QWidget* tip = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // The tooltip's class is private to Qt, so it can only be found by its class name
            // among the top-level widgets.
            if (widget->isVisible() && widget->inherits("QTipLabel")) {
                tip = widget;
            }
        }
        QVERIFY(tip != nullptr);
        QVERIFY2(form->screen()->availableGeometry().contains(tip->geometry()),
                 qPrintable(QString("%1x%2").arg(tip->width()).arg(tip->height())));
        QToolTip::hideText();
    }
};

TAMREL_WINDOW_TEST_MAIN(SmallScreenTest)

#include "SmallScreenTest.moc"
