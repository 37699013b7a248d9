// The window's commands as the user works them: entering elements with Enter, finishing and
// clearing a list, the intersection's result line, the start state, the program's icon and Qt's
// texts in the window's language.
#include "Unit1.h"
#include "Application.h"
#include "ErrorBoxWatcher.h"
#include "IntersectionCases.h"
#include "Platform.h"
#include "WindowTestCase.h"
#include "WindowTesting.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSharedPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Works the form through its edit boxes and buttons and checks the labels, the global lists L1 and
// L2 and the error boxes after each step. Side turns a 1 or 2 into the edit box, display, buttons
// and list of one side, so one test body serves both. A function ending in _data supplies the rows
// for the test of the same name. An ErrorBoxWatcher must be made before the entry whose box it is
// to record.
class Unit1Test : public TWindowTestCase {
    Q_OBJECT

private slots:
    // QtTest calls this one in place of the base class's cleanup, so that has to be called by
    // hand. The reload undoes qtTextsFollowTheWindow, which can leave Qt's texts in English for
    // the tests after it. It is checked, so the tests need Qt's translation to be installed.
    void cleanup() {
        TWindowTestCase::cleanup();
        // Qt's own translation as the program loads it, whatever a test left behind.
        QVERIFY(Application->LoadQtTranslation(QtTranslationDirectory()));
    }

    void creationEmptiesListsAndLabels() {
        // The old window goes first, so that nothing it does on its way out can touch the
        // leftovers put into the lists for the new window to clear.
        form.reset();
        AppendValue(L1, 1);
        AppendValue(L2, 2);
        form = std::make_unique<TForm1>();
        QVERIFY(!L1.Started);
        QVERIFY(!L2.Started);
        QCOMPARE(form->Label2->text(), QString());
        QCOMPARE(form->Label4->text(), QString());
        QCOMPARE(form->Label5->text(), QString());
        QCOMPARE(form->Edit1->text(), QString());
        QCOMPARE(form->Edit2->text(), QString());
    }

    void enterAddsOrRejects_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("quoted"); // how the error box quotes a rejected text

        const auto ok = [](const char* name, int which, const QString& typed, int value) {
            QTest::newRow(name) << which << typed << true << value << QString();
        };
        // An empty quoted text means that the box shows the text just as typed. The 0 only fills
        // the value column, which is not read for a rejected text.
        const auto bad = [](const char* name, int which, const QString& typed,
                            const QString& quoted = QString()) {
            QTest::newRow(name) << which << typed << false << 0
                                << (quoted.isEmpty() ? typed : quoted);
        };
        ok("L1 plain", 1, "12", 12);
        ok("L2 plain", 2, "12", 12);
        ok("leading blank", 1, " 42", 42);
        ok("plus", 2, "+7", 7);
        ok("minus", 1, "-7", -7);
        ok("leading zeros", 2, "007", 7);
        ok("dollar hex", 1, "$1F", 31);
        ok("0x hex", 2, "0x1f", 31);
        // Eight hex digits fill the 32 bits and are read as a signed number, so all ones give -1.
        // The row with nine digits is one bit too long and is rejected.
        ok("all ones", 1, "$FFFFFFFF", -1);
        ok("largest", 2, "2147483647", 2147483647);
        // Written as a subtraction because 2147483648 does not fit an int, so its negative cannot
        // be written directly as one.
        ok("smallest", 1, "-2147483648", -2147483647 - 1);
        bad("L1 empty", 1, "");
        bad("L2 empty", 2, "");
        bad("trailing blank", 1, "42 ");
        bad("letters", 2, "abc");
        bad("exponent", 1, "1e3");
        bad("inner blank", 2, "1 2");
        bad("comma", 1, "1,5");
        bad("lone prefix", 2, "$");
        bad("signed hex", 1, "-$1");
        bad("nine hex digits", 2, "$100000000");
        // One past either end of the range, next to the largest and smallest values accepted
        // above.
        bad("too large", 1, "2147483648");
        bad("too small", 2, "-2147483649");
        // Characters that show nothing are quoted by their codes.
        bad("tab", 1, "\t1", "<U+0009>1");
        bad("zero-width space", 2, QStringLiteral("1\u200B2"), "1<U+200B>2");
        // Letters outside ASCII are visible, so they are quoted as they are and not by code.
        bad("cyrillic", 2, QStringLiteral("один"));
        // The tags have to appear as typed and not turn the number bold.
        bad("markup", 1, "<b>1</b>");
        // The length is given because the conversion would otherwise stop at the zero character
        // and leave a plain, valid "1".
        bad("nul", 2, QString::fromUtf8("1\0", 2), "1<U+0000>");
    }

    void enterAddsOrRejects() {
        QFETCH(int, which);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(int, value);
        QFETCH(QString, quoted);
        const TListSide side = Side(*form, which);
        // 3 - which names the opposite side: 1 gives 2 and 2 gives 1.
        const TListSide other = Side(*form, 3 - which);

        // Both lists start with an element, so the checks can tell an appended value from a
        // replaced list, and an untouched other side from an empty one.
        Enter(side.Edit, "5");
        Enter(other.Edit, "6");
        // A marker: entering an element, accepted or not, must leave the result line alone.
        form->Label5->SetCaption("result");
        ErrorBoxWatcher boxes;
        Enter(side.Edit, typed);

        if (accepted) {
            QCOMPARE(boxes.Seen, 0);
            QCOMPARE(ElementList(side.List), (QList<int>{5, value}));
            // Elements are shown with nothing between them: 5 and then 12 read "512".
            QCOMPARE(side.Display->text(), "5" + QString::number(value));
            QCOMPARE(side.Edit->text(), QString());
        } else {
            QCOMPARE(boxes.Seen, 1);
            QVERIFY2(boxes.ShowedConversionError(quoted), qPrintable(boxes.Text));
            QCOMPARE(ElementList(side.List), QList<int>{5});
            QCOMPARE(side.Display->text(), QString("5"));
            // A rejected text stays in the box, while an accepted one is cleared.
            QCOMPARE(side.Edit->text(), typed);
        }
        QCOMPARE(ElementList(other.List), QList<int>{6});
        QCOMPARE(other.Display->text(), QString("6"));
        QCOMPARE(form->Label5->text(), QString("result"));
    }

    void onlyEnterEnters_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("escape") << int(Qt::Key_Escape);
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("letter") << int(Qt::Key_A);
        QTest::newRow("digit") << int(Qt::Key_3);
        QTest::newRow("backspace") << int(Qt::Key_Backspace);
        QTest::newRow("left") << int(Qt::Key_Left);
        QTest::newRow("f1") << int(Qt::Key_F1);
    }

    // The box holds a valid number before each key, so a key wrongly taken for Enter would add an
    // element. Some keys edit the text, such as the 3 that makes 123, and this must not enter it
    // either.
    void onlyEnterEnters() {
        QFETCH(int, key);
        for (QLineEdit* edit : {form->Edit1, form->Edit2}) {
            edit->setText("12");
            QTest::keyClick(edit, Qt::Key(key));
        }
        QVERIFY(!L1.Started);
        QVERIFY(!L2.Started);
        QCOMPARE(form->Label2->text(), QString());
        QCOMPARE(form->Label4->text(), QString());
    }

    void keypadEnterEnters() {
        form->Edit1->setText("8");
        // The keypad's key has its own code, Key_Enter, while the main one is Key_Return; handling
        // only one of them would leave the other dead.
        QTest::keyClick(form->Edit1, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(ElementList(L1), QList<int>{8});
    }

    // Return and keypad Enter press the focused button, as Space does; each button once.
    void returnPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        for (const char* name :
             {"Button1", "Button2", "Button3", "Button4", "Button5", "Button6"}) {
            QTest::newRow(qPrintable(QString("%1 return").arg(name)))
                << QString(name) << int(Qt::Key_Return);
            QTest::newRow(qPrintable(QString("%1 keypad enter").arg(name)))
                << QString(name) << int(Qt::Key_Enter);
        }
    }

    void returnPressesTheFocusedButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        // A widget gets the keyboard focus only in an active window, so the focus check below
        // depends on this.
        QVERIFY(Activate(form.get()));
        auto* pressed = form->findChild<QPushButton*>(button);
        QVERIFY(pressed != nullptr);
        pressed->setFocus();
        QCOMPARE(QApplication::focusWidget(), pressed);
        // With a 1 in both lists, Button4 has a common element to show and Button5 and Button6
        // have something to clear.
        Enter(form->Edit1, "1");
        Enter(form->Edit2, "1");
        QSignalSpy clicks(pressed, &QPushButton::clicked);

        const Qt::KeyboardModifiers keypad =
            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(pressed, Qt::Key(key), keypad);

        // Exactly one click: a key handled both by the button and by the window would count as
        // two.
        QCOMPARE(clicks.count(), 1);
        // Button1 and Button2 have no branch here; for them the click count is the whole check.
        if (button == "Button4") {
            QCOMPARE(form->Label5->text(), QStringLiteral("Список L: 1"));
        } else if (button == "Button5") {
            QVERIFY(!L1.Started);
            QCOMPARE(form->Label2->text(), QString());
        } else if (button == "Button6") {
            QVERIFY(!L2.Started);
            QCOMPARE(form->Label4->text(), QString());
        } else if (button == "Button3") {
            QVERIFY(!form->isVisible());
        }
    }

    // In an edit box Enter enters the element (or shows the error) and presses no button.
    void enterInABoxPressesNoButton_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::newRow("Edit1 return") << 1 << "3" << int(Qt::Key_Return);
        QTest::newRow("Edit2 return") << 2 << "3" << int(Qt::Key_Return);
        QTest::newRow("Edit1 keypad enter") << 1 << "3" << int(Qt::Key_Enter);
        QTest::newRow("Edit2 keypad enter") << 2 << "3" << int(Qt::Key_Enter);
        QTest::newRow("Edit1 error") << 1 << "x" << int(Qt::Key_Return);
        QTest::newRow("Edit2 error") << 2 << "x" << int(Qt::Key_Enter);
    }

    void enterInABoxPressesNoButton() {
        QFETCH(int, which);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QVERIFY(Activate(form.get()));
        const TListSide side = Side(*form, which);
        side.Edit->setFocus();
        QList<QSharedPointer<QSignalSpy>> clicks;
        // The buttons are searched for and not listed, so one added to the form later is watched
        // as well. The spies are held by pointer because a QObject cannot be copied into a list.
        for (QPushButton* button : form->findChildren<QPushButton*>()) {
            clicks.append(QSharedPointer<QSignalSpy>::create(button, &QPushButton::clicked));
        }
        ErrorBoxWatcher boxes;
        side.Edit->setText(typed);
        QTest::keyClick(side.Edit, Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        for (const auto& spy : clicks) {
            QCOMPARE(spy->count(), 0);
        }
        QCOMPARE(boxes.Seen, typed == "x" ? 1 : 0);
        QCOMPARE(side.Display->text(), typed == "x" ? QString() : typed);
        // Still visible, so Enter did not reach the closing button by another way.
        QVERIFY(form->isVisible());
    }

    // An entered element is gone from its box for good: undo brings back neither it nor any
    // element entered before, and the box keeps no history of them.
    void undoBringsNoEnteredElementBack_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("entries");
        QTest::newRow("L1 one") << 1 << 1;
        QTest::newRow("L1 many") << 1 << 50;
        QTest::newRow("L2 many") << 2 << 50;
    }

    void undoBringsNoEnteredElementBack() {
        QFETCH(int, which);
        QFETCH(int, entries);
        const TListSide side = Side(*form, which);
        for (int i = 0; i < entries; ++i) {
            // Typed key by key, because setText would itself wipe the undo history and the test
            // would prove nothing.
            QTest::keyClicks(side.Edit, QString::number(i + 10));
            QTest::keyClick(side.Edit, Qt::Key_Return);
        }
        QVERIFY(!side.Edit->isUndoAvailable());
        // One undo more than there were entries, so that even a history with a step for each entry
        // would be used up.
        for (int i = 0; i < entries + 1; ++i) {
            QTest::keyClick(side.Edit, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(side.Edit->text(), QString());
        }
        // What is typed after an entry can still be undone, as in any edit box.
        QTest::keyClicks(side.Edit, "77");
        // The two digits were typed without a break and form one undo step, so a single undo
        // empties the box.
        QTest::keyClick(side.Edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(side.Edit->text(), QString());
        QCOMPARE(ElementList(side.List).size(), entries);
    }

    void typedElementsShowOneAfterAnother() {
        for (const char* typed : {"1", "23", "4"}) {
            QTest::keyClicks(form->Edit1, typed);
            QTest::keyClick(form->Edit1, Qt::Key_Return);
        }
        QCOMPARE(form->Label2->text(), QString("1234"));
        // The label alone cannot show where one element ends: 1234 could be any split of the
        // digits, so the list is compared too.
        QCOMPARE(ElementList(L1), (QList<int>{1, 23, 4}));
        QCOMPARE(form->Edit1->text(), QString());
    }

    void displayShowsTheValueNotTheTyping() {
        Enter(form->Edit2, " 007");
        Enter(form->Edit2, "$1F");
        // " 007" is stored as 7 and "$1F" as 31, which together read "731".
        QCOMPARE(form->Label4->text(), QString("731"));
    }

    void labelGrowsWithItsText() {
        const int before = form->Label2->width();
        for (int i = 0; i < 10; ++i) {
            Enter(form->Edit1, "123456789");
        }
        QVERIFY(form->Label2->width() > before);
        // The width must equal the label's own size hint, so the label neither cuts its text nor
        // keeps spare room.
        QCOMPARE(form->Label2->width(), form->Label2->sizeHint().width());
    }

    // Long captions are measured piece by piece and painted only as far as they can be seen;
    // neither may show: the width is the text's and the picture is that of a plain label.
    void longCaptionLooksLikeAPlainLabel_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("short") << 5;
        QTest::newRow("past exact measuring") << 60;
        QTest::newRow("far past the frame") << 2000;
    }

    void longCaptionLooksLikeAPlainLabel() {
        QFETCH(int, count);
        for (int i = 0; i < count; ++i) {
            Enter(form->Edit1,
                  QString::number(i % 2 == 0 ? -qint64{i} * 37 : qint64{i} * 1234567 % INT32_MAX));
        }
        const QString text = form->Label2->text();
        const int exact = form->Label2->fontMetrics().horizontalAdvance(text);
        // Qt allows no widget wider than QWIDGETSIZE_MAX, so the exact width is capped at it
        // before comparing. Two pixels are left for the rounding of widths measured in pieces.
        QVERIFY2(qAbs(form->Label2->width() - qMin(exact, QWIDGETSIZE_MAX)) <= 2,
                 qPrintable(QString("%1 against %2").arg(form->Label2->width()).arg(exact)));

        // Given the same parent and geometry as Label2, so that font, background and position
        // match and a difference in the pictures comes from the painting. It lives on the stack
        // and removes itself from the group box when the test ends.
        QLabel plain(text, form->GroupBox1);
        plain.setTextFormat(Qt::PlainText);
        plain.setGeometry(form->Label2->geometry());
        // Only the first 400 x 40 pixels at most are compared; a picture of the whole label could
        // be millions of pixels wide.
        const QRect seen = QRect(QPoint(0, 0), form->Label2->size())
                               .intersected(QRect(QPoint(0, 0), QSize(400, 40)));
        QCOMPARE(form->Label2->grab(seen).toImage(), plain.grab(seen).toImage());
    }

    void clearEmptiesOneSide_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("L1") << 1;
        QTest::newRow("L2") << 2;
    }

    void clearEmptiesOneSide() {
        QFETCH(int, which);
        const TListSide side = Side(*form, which);
        const TListSide other = Side(*form, 3 - which);
        Enter(form->Edit1, "1");
        Enter(form->Edit2, "2");
        form->Label5->SetCaption("result");

        QTest::mouseClick(side.Clear, Qt::LeftButton);

        QVERIFY(!side.List.Started);
        QCOMPARE(side.Display->text(), QString());
        // Clearing a list also clears the result line, which was worked out from it.
        QCOMPARE(form->Label5->text(), QString());
        // Edit1 was given a 1 and Edit2 a 2, so the other side's number is also its only element:
        // after L1 is cleared, L2 still shows 2.
        QCOMPARE(other.Display->text(), QString::number(3 - which));
        QCOMPARE(ElementList(other.List), QList<int>{3 - which});

        // A cleared list must take new elements as a fresh one does.
        Enter(side.Edit, "9");
        QCOMPARE(ElementList(side.List), QList<int>{9});
        QCOMPARE(side.Display->text(), QString("9"));
    }

    void finishKeepsEverything_data() { clearEmptiesOneSide_data(); }

    void finishKeepsEverything() {
        QFETCH(int, which);
        const TListSide side = Side(*form, which);
        form->Label5->SetCaption("result");

        // The first press meets an empty list, which must stay empty and cause no error.
        QTest::mouseClick(side.Finish, Qt::LeftButton);
        QVERIFY(!side.List.Started);
        QCOMPARE(side.Display->text(), QString());

        Enter(side.Edit, "1");
        Enter(side.Edit, "2");
        QTest::mouseClick(side.Finish, Qt::LeftButton);
        // Pressed twice, since finishing a finished list must change nothing. The 3 entered
        // afterwards is still appended, so finishing does not close the list.
        QTest::mouseClick(side.Finish, Qt::LeftButton);
        QCOMPARE(side.Display->text(), QString("12"));
        Enter(side.Edit, "3");
        QCOMPARE(ElementList(side.List), (QList<int>{1, 2, 3}));
        QCOMPARE(side.Display->text(), QString("123"));
        QCOMPARE(form->Label5->text(), QString("result"));
    }

    // The model's known cases, typed in and read off the result line as the user sees it.
    void intersectionShowsItsLine_data() {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QString>("shown");
        const auto typed = [](const Values_t& values) {
            QStringList texts;
            for (std::int32_t value : values) {
                texts.append(QString::number(value));
            }
            return texts;
        };
        for (const TIntersectionCase& c : IntersectionCases()) {
            // A null Digits marks a case without common elements, which expects the message in
            // place of a list.
            QTest::newRow(c.Name) << typed(c.First) << typed(c.Second)
                                  << (c.Digits != nullptr
                                          ? QStringLiteral("Список L: ") + QLatin1String(c.Digits)
                                          : QStringLiteral("Нет повторений!"));
        }
        // The same number typed in two notations: the lists compare values, so $10 and 16 meet,
        // and the result is shown in decimal.
        QTest::newRow("hex and decimal")
            << QStringList{"$10"} << QStringList{"16"} << QStringLiteral("Список L: 16");
    }

    void intersectionShowsItsLine() {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QString, shown);
        for (const QString& typed : first) {
            Enter(form->Edit1, typed);
        }
        for (const QString& typed : second) {
            Enter(form->Edit2, typed);
        }
        const QString firstShown = form->Label2->text();
        const QString secondShown = form->Label4->text();
        const QList<int> firstElements = ElementList(L1);

        QTest::mouseClick(form->Button4, Qt::LeftButton);
        QCOMPARE(form->Label5->text(), shown);
        // A second press must build the line anew and not add to it, which also shows that the
        // first press left the lists fit for another run.
        QTest::mouseClick(form->Button4, Qt::LeftButton);
        QCOMPARE(form->Label5->text(), shown);

        QCOMPARE(form->Label2->text(), firstShown);
        QCOMPARE(form->Label4->text(), secondShown);
        QCOMPARE(ElementList(L1), firstElements);
    }

    void resultStaysUntilTheListsAreIntersectedAgain() {
        Enter(form->Edit1, "1");
        Enter(form->Edit2, "1");
        QTest::mouseClick(form->Button4, Qt::LeftButton);
        const QString shown = form->Label5->text();
        Enter(form->Edit1, "2");
        Enter(form->Edit2, "2");
        // Finishing a list does not refresh the result either; only the next press of Button4
        // takes the two new elements in and turns 1 into 12.
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(form->Label5->text(), shown);
        QTest::mouseClick(form->Button4, Qt::LeftButton);
        QCOMPARE(form->Label5->text(), QStringLiteral("Список L: 12"));
    }

    // The program has its icon whether it runs installed (from the icon theme) or from its build
    // tree (the copy built in), and the error box shows it.
    void programHasItsIcon_data() {
        QTest::addColumn<bool>("installed");
        QTest::newRow("run from the build tree, no icon theme") << false;
        QTest::newRow("installed into the hicolor theme") << true;
    }

    void programHasItsIcon() {
        QFETCH(bool, installed);
#ifdef Q_OS_WIN
        if (installed) {
            QSKIP("Windows has no icon theme: the program draws the icon it carries");
        }
#endif
        QTemporaryDir data;
        QVERIFY(data.isValid());
        const QString apps = data.path() + "/icons/hicolor/scalable/apps";
        if (installed) {
            QVERIFY(QDir().mkpath(apps));
            QVERIFY(QFile::copy(TAMREL_SOURCE_DIR "/data/org.tamrel.Tamrel.svg",
                                apps + "/org.tamrel.Tamrel.svg"));
            // Qt takes a directory for an icon theme only if it has this index. The file is
            // closed, and so written out, at the end of this block, before the theme is searched.
            QFile index(data.path() + "/icons/hicolor/index.theme");
            QVERIFY(index.open(QIODevice::WriteOnly));
            index.write("[Icon Theme]\nName=Hicolor\nDirectories=scalable/apps\n\n"
                        "[scalable/apps]\nSize=128\nMinSize=8\nMaxSize=512\nType=Scalable\n");
        }
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
        const QStringList paths = QIcon::themeSearchPaths();
        const QString theme = QIcon::themeName();
        // Both variables and the search path point into the temporary directory, so that an icon
        // installed on the machine cannot stand in for a missing one.
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        qputenv("XDG_DATA_DIRS", data.path().toUtf8());
        QIcon::setThemeSearchPaths({data.path() + "/icons"});
        QIcon::setThemeName("hicolor");

        const QIcon icon = ApplicationIcon();
        const bool iconIsNull = icon.isNull();
        // Drawn while the test's theme is still set, because a theme icon may read its file only
        // when a picture is asked of it.
        const QImage drawn = icon.pixmap(32, 32).toImage();
        const bool fromTheme = !QIcon::fromTheme("org.tamrel.Tamrel").isNull();

        // Put back before the first check: a failed check leaves the function at once, and the
        // tests after it would run with the temporary theme. Until here the results are only
        // stored.
        qputenv("XDG_DATA_HOME", dataHome);
        qputenv("XDG_DATA_DIRS", dataDirs);
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(theme);

        // Confirms the setup: the theme offers the icon only in the installed case, so in the
        // other one the icon drawn must be the built-in copy.
        QCOMPARE(fromTheme, installed);
        QVERIFY(!iconIsNull);
        QVERIFY(!drawn.isNull());
        QVERIFY(drawn.pixelColor(16, 16).alpha() > 0); // something is drawn in the middle

        QTRY_VERIFY(!QApplication::windowIcon().isNull());
        ErrorBoxWatcher boxes;
        Enter(form->Edit1, "x");
        QCOMPARE(boxes.Seen, 1);
        QVERIFY(boxes.HasIcon);
    }

    // Qt's own texts speak Russian like the window when Qt's translation is there; without it
    // they stay English and everything else works as before.
    void qtTextsFollowTheWindow_data() {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("translation present")
            << true << QStringList{QStringLiteral("Копировать"), QStringLiteral("Вставить")};
        QTest::newRow("translation absent") << false << QStringList{"Copy", "Paste"};
    }

    void qtTextsFollowTheWindow() {
        QFETCH(bool, present);
        QFETCH(QStringList, items);
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        const QString installed = QtTranslationDirectory();
        // The return value tells whether a translation was found, so the empty directory must give
        // false and leave Qt's texts in English.
        QCOMPARE(Application->LoadQtTranslation(present ? installed : empty.path()), present);

        form->Edit1->setText("12");
        const QPoint inWindow = form->Edit1->mapTo(form.get(), QPoint(5, 5));
        // Sent to the native window and not to the edit box, so that the click takes the same way
        // as a real one and opens the context menu. The position is therefore converted to window
        // coordinates.
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, inWindow);
        QMenu* menu = OpenedMenu();
        QVERIFY(menu != nullptr);
        QStringList shown;
        for (const QAction* action : menu->actions()) {
            // Leaves the bare word: "&Copy" followed by a tab and its shortcut becomes "Copy".
            shown.append(action->text().remove('&').section('\t', 0, 0));
        }
        // Closed before the items are checked, so that a failed check cannot leave a popup open
        // that takes the input of later tests.
        menu->close();
        for (const QString& item : items) {
            QVERIFY2(shown.contains(item), qPrintable(shown.join(", ")));
        }

        ErrorBoxWatcher boxes;
        // Enters the 12 set above, which shows that entry works with either language; only the "x"
        // after it may open a box.
        QTest::keyClick(form->Edit1, Qt::Key_Return);
        Enter(form->Edit1, "x");
        QCOMPARE(boxes.Seen, 1);
        QCOMPARE(boxes.ButtonCount, 1);
        // The program's own message is the same English sentence in both rows, as only Qt's texts
        // follow the translation.
        QCOMPARE(boxes.Text, QString("'x' is not a valid integer value."));
        QCOMPARE(ElementList(L1), QList<int>{12});
        QCOMPARE(form->Label2->text(), QString("12"));
    }
};

TAMREL_WINDOW_TEST_MAIN(Unit1Test)

#include "Unit1Test.moc"
