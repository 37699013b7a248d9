// The window as drawn and as met: its place and size on the screen, where each control stands and
// that its caption fits, the order of Tab, what a screen reader is told of each control, the lines
// shown and copied whole, the error box's reading order, and closing.
#include "Application.h"
#include "DisplayLabel.h"
#include "ErrorBoxWatcher.h"
#include "FormGeometry.h"
#include "TipText.h"
#include "Unit1.h"
#include "WindowTestCase.h"
#include "WindowTesting.h"
#include "WindowTexts.h"

#include <QAccessible>
#include <QClipboard>
#include <QFontInfo>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <memory>

class WindowTest : public TWindowTestCase {
    Q_OBJECT

private slots:
    void windowItself() {
        QCOMPARE(form->windowTitle(), QString("Tamrel"));
        // Under Wayland the compositor, not the program, places the window. Where the design's
        // place lies whole on the screen, it is there; elsewhere placeOnScreen tells where.
        if (QGuiApplication::platformName() != QLatin1String("wayland") &&
            form->screen()->availableGeometry().contains(QRect(192, 114, 421, 322))) {
            QCOMPARE(form->pos(), QPoint(192, 114));
        }
        // 421 x 322 pixels with the frame; until the frame is known, Windows' classic one: 4
        // pixels around, 23 for the caption.
        const QMargins frame = form->windowHandle()->frameMargins();
        const QMargins assumed = frame.isNull() ? QMargins(4, 23, 4, 4) : frame;
        QCOMPARE(form->size(), QSize(421 - assumed.left() - assumed.right(),
                                     322 - assumed.top() - assumed.bottom()));
        if (!frame.isNull()) {
            QCOMPARE(form->frameGeometry().size(), QSize(421, 322));
        }
        QCOMPARE(form->palette().color(QPalette::Window), form->palette().color(QPalette::Button));
        QCOMPARE(form->font().pixelSize(), 11);
        QVERIFY(!form->font().bold());
        // The face drawn is one the window asked for, not whatever the system falls back to.
        const QString drawn = QFontInfo(form->font()).family();
        QVERIFY2(form->font().families().contains(drawn), qPrintable(drawn));
    }

    // The window opens where it was drawn when it fits there, and otherwise is moved just enough.
    void placeOnScreen_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("large screen") << QRect(0, 0, 1920, 1080) << QPoint(192, 114);
        QTest::newRow("exactly fits") << QRect(0, 0, 613, 436) << QPoint(192, 114);
        QTest::newRow("scale 2 on 1024x768") << QRect(0, 0, 512, 384) << QPoint(91, 62);
        QTest::newRow("panel on top") << QRect(0, 150, 1024, 618) << QPoint(192, 150);
        QTest::newRow("panel on the left") << QRect(300, 0, 724, 768) << QPoint(300, 114);
        QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << QPoint(1920, 114);
        QTest::newRow("narrower than the window") << QRect(0, 0, 400, 300) << QPoint(0, 0);
        QTest::newRow("one pixel short") << QRect(0, 0, 612, 435) << QPoint(191, 113);
    }

    void placeOnScreen() {
        QFETCH(QRect, available);
        QFETCH(QPoint, place);
        QCOMPARE(PlaceOnScreen({192, 114}, {421, 322}, available), place);
    }

    // However small the window is made, every control stays whole inside it.
    void minimumSizeKeepsEveryControlWhole_data() {
        QTest::addColumn<QSize>("asked");
        QTest::newRow("one pixel") << QSize(1, 1);
        QTest::newRow("narrow") << QSize(100, 400);
        QTest::newRow("low") << QSize(500, 100);
    }

    void minimumSizeKeepsEveryControlWhole() {
        QFETCH(QSize, asked);
        form->resize(asked);
        QCoreApplication::processEvents();
        QCOMPARE(form->size(), asked.expandedTo(form->minimumSize()));
        QVERIFY(form->minimumWidth() <= ClientSizeFor(QMargins(1, 30, 1, 1)).width());
        QVERIFY(form->minimumHeight() <= ClientSizeFor(QMargins(0, 37, 0, 0)).height());
        for (QWidget* control : form->findChildren<QWidget*>()) {
            QRect place(control->mapTo(form.get(), QPoint(0, 0)), control->size());
            if (qobject_cast<TDisplayLabel*>(control) != nullptr) {
                place.setWidth(1); // a list runs past the window by design; its start stays
            }
            QVERIFY2(form->rect().contains(place), qPrintable(control->objectName()));
        }
    }

    void clientSizeMakesTheOuterSize_data() {
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QSize>("client");
        QTest::newRow("unknown frame") << QMargins() << QSize(413, 295);
        QTest::newRow("classic Windows frame") << QMargins(4, 23, 4, 4) << QSize(413, 295);
        QTest::newRow("thin frame") << QMargins(1, 30, 1, 1) << QSize(419, 291);
        QTest::newRow("title only") << QMargins(0, 37, 0, 0) << QSize(421, 285);
    }

    void clientSizeMakesTheOuterSize() {
        QFETCH(QMargins, frame);
        QFETCH(QSize, client);
        QCOMPARE(ClientSizeFor(frame), client);
    }

    void controlsStandWhereDrawn_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("takesFocus");

        const auto row = [](const char* name, const char* parent, QRect place, const QString& text,
                            bool bold, bool takesFocus) {
            QTest::newRow(name) << QString(name) << QString(parent) << place << text << bold
                                << takesFocus;
        };
        // Labels size themselves to their text: only their top-left corner is fixed.
        row("Label5", "Form1", {64, 256, 0, 0}, "", true, false);
        row("Button3", "Form1", {232, 208, 75, 25}, QStringLiteral("Выход"), false, true);
        row("Button4", "Form1", {72, 208, 75, 25}, QStringLiteral("Пересечение"), false, true);
        row("GroupBox1", "Form1", {16, 8, 377, 89}, QStringLiteral("Введите элементы L1"), false,
            false);
        row("Label2", "GroupBox1", {40, 64, 0, 0}, "", false, false);
        row("Button1", "GroupBox1", {128, 24, 105, 25}, QStringLiteral("Окончить список"), true,
            true);
        row("Button5", "GroupBox1", {256, 24, 105, 25}, QStringLiteral("Очистить список"), true,
            true);
        row("Edit1", "GroupBox1", {24, 24, 89, 21}, "", false, true);
        row("GroupBox2", "Form1", {16, 104, 377, 89}, QStringLiteral("Введите элементы L2"), false,
            false);
        row("Label4", "GroupBox2", {40, 60, 0, 0}, "", false, false);
        row("Edit2", "GroupBox2", {16, 28, 89, 21}, "", false, true);
        row("Button2", "GroupBox2", {136, 24, 113, 25}, QStringLiteral("Окончить список"), true,
            true);
        row("Button6", "GroupBox2", {256, 24, 105, 25}, QStringLiteral("Очистить список"), true,
            true);
    }

    void controlsStandWhereDrawn() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, place);
        QFETCH(QString, text);
        QFETCH(bool, bold);
        QFETCH(bool, takesFocus);

        auto* control = form->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->parentWidget()->objectName(), parent);
        QCOMPARE(control->pos(), place.topLeft());
        if (place.width() > 0) {
            QCOMPARE(control->size(), place.size());
        } else {
            QCOMPARE(control->width(), control->sizeHint().width());
            QCOMPARE(control->height(), qMax(13, control->sizeHint().height()));
        }
        QString shown;
        if (auto* label = qobject_cast<TDisplayLabel*>(control)) {
            shown = label->text();
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            shown = button->text();
        } else if (auto* box = qobject_cast<QGroupBox*>(control)) {
            shown = box->title();
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            shown = edit->text();
        }
        QCOMPARE(shown, text);
        QCOMPARE(control->font().bold(), bold);
        QCOMPARE(control->font().pixelSize(), 11);
        QCOMPARE(bool(control->focusPolicy() & Qt::TabFocus), takesFocus);
    }

    // A face with Cyrillic glyphs stands in for the missing one, and no caption is cut off.
    void captionsFitTheirControls() {
        // A face the window asked for, not whatever the system falls back to.
        const QFontInfo face(form->Button1->font());
        QVERIFY2(form->Button1->font().families().contains(face.family()),
                 qPrintable(face.family()));
        for (QPushButton* button : form->findChildren<QPushButton*>()) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect room =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            const int needed = button->fontMetrics().horizontalAdvance(button->text());
            QVERIFY2(needed <= room.width(),
                     qPrintable(button->objectName() + ": " + QString::number(needed) + " > " +
                                QString::number(room.width())));
        }
        for (QGroupBox* box : form->findChildren<QGroupBox*>()) {
            QVERIFY(box->fontMetrics().horizontalAdvance(box->title()) + 16 <= box->width());
        }
    }

    void tabVisitsTheControlsInOrder() {
        QVERIFY(Activate(form.get()));
        QCOMPARE(QApplication::focusWidget(), form->Button3);

        const QList<QWidget*> order{form->Button4, form->Button1, form->Button5, form->Edit1,
                                    form->Edit2,   form->Button2, form->Button6, form->Button3};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        for (auto it = order.rbegin() + 1; it != order.rend(); ++it) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), *it);
        }
    }

    void wholeWindowExample() {
        QCOMPARE(form->Label5->text(), QString());
        QTest::mouseClick(form->Button4, Qt::LeftButton);
        QCOMPARE(form->Label5->text(), QStringLiteral("Нет повторений!"));

        for (const char* typed : {"1", "2", "3"}) {
            Enter(form->Edit1, typed);
        }
        for (const char* typed : {"3", "4", "1"}) {
            Enter(form->Edit2, typed);
        }
        QTest::mouseClick(form->Button4, Qt::LeftButton);
        QCOMPARE(form->Label5->text(), QStringLiteral("Список L: 13"));
        QCOMPARE(form->Label2->text(), QString("123"));
        QCOMPARE(form->Label4->text(), QString("341"));
        QCOMPARE(form->Label5->width(), form->Label5->sizeHint().width());
        QCOMPARE(form->Label5->height(), 13);
        QVERIFY(form->Label5->font().bold());

        QTest::mouseClick(form->Button5, Qt::LeftButton);
        QCOMPARE(form->Label2->text(), QString());
        QCOMPARE(form->Label5->text(), QString());
        QCOMPARE(form->Label4->text(), QString("341"));

        ErrorBoxWatcher boxes;
        form->Label5->SetCaption("kept");
        QTest::keyClicks(form->Edit1, "abc");
        QTest::keyClick(form->Edit1, Qt::Key_Return);
        QCOMPARE(boxes.Seen, 1);
        QVERIFY(boxes.ShowedConversionError("abc"));
        QCOMPARE(form->Edit1->text(), QString("abc"));
        QCOMPARE(form->Label2->text(), QString());
        QCOMPARE(form->Label5->text(), QString("kept"));
        QVERIFY(!L1.Started);
    }

    void screenReaderNames_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        const auto row = [](const char* state, const char* control, const QString& name) {
            QTest::newRow(qPrintable(QString("%1 %2").arg(state, control)))
                << QString(state) << QString(control) << name;
        };
        const QString l1 = QStringLiteral("Введите элементы L1");
        const QString l2 = QStringLiteral("Введите элементы L2");
        for (const char* state : {"start", "entered", "intersected"}) {
            row(state, "Edit1", l1);
            row(state, "Edit2", l2);
            row(state, "GroupBox1", l1);
            row(state, "GroupBox2", l2);
            row(state, "Button1", QStringLiteral("Окончить список"));
            row(state, "Button2", QStringLiteral("Окончить список"));
            row(state, "Button3", QStringLiteral("Выход"));
            row(state, "Button4", QStringLiteral("Пересечение"));
            row(state, "Button5", QStringLiteral("Очистить список"));
            row(state, "Button6", QStringLiteral("Очистить список"));
        }
        // An empty display has an empty name, not that of the frame around it.
        row("start", "Label2", "");
        row("start", "Label4", "");
        row("start", "Label5", "");
        row("entered", "Label2", "1234");
        row("entered", "Label4", "4");
        row("entered", "Label5", "");
        row("intersected", "Label2", "1234");
        row("intersected", "Label4", "4");
        row("intersected", "Label5", QStringLiteral("Список L: 4"));
    }

    void screenReaderNames() {
        QFETCH(QString, state);
        QFETCH(QString, control);
        QFETCH(QString, name);
        if (state != "start") {
            for (const char* typed : {"1", "23", "4"}) {
                Enter(form->Edit1, typed);
            }
            Enter(form->Edit2, "4");
        }
        if (state == "intersected") {
            QTest::mouseClick(form->Button4, Qt::LeftButton);
        }
        auto* widget = form->findChild<QWidget*>(control);
        QVERIFY(widget != nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }

    void everyFocusableControlHasAName() {
        for (QWidget* widget : form->findChildren<QWidget*>()) {
            if (widget->focusPolicy() & Qt::TabFocus) {
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
                QVERIFY(accessible != nullptr);
                QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(),
                         qPrintable(widget->objectName()));
            }
        }
    }

    // The window is a frame named by its caption; each display says which list it shows, is
    // labelled by that list's frame, and hands its whole text to a screen reader.
    void screenReaderRolesAndRelations_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("labelledBy");
        QTest::newRow("Form1") << "Form1" << int(QAccessible::Window) << ""
                               << "";
        QTest::newRow("Label2") << "Label2" << int(QAccessible::StaticText)
                                << QStringLiteral("Элементы L1") << "GroupBox1";
        QTest::newRow("Label4") << "Label4" << int(QAccessible::StaticText)
                                << QStringLiteral("Элементы L2") << "GroupBox2";
        QTest::newRow("Label5") << "Label5" << int(QAccessible::StaticText)
                                << QStringLiteral("Пересечение L1 и L2") << "";
    }

    void screenReaderRolesAndRelations() {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, description);
        QFETCH(QString, labelledBy);
        for (int i = 0; i < 1000; ++i) {
            Enter(form->Edit1, QString::number(i * 1000003));
            Enter(form->Edit2, QString::number(i * 1000003));
        }
        QTest::mouseClick(form->Button4, Qt::LeftButton);

        QWidget* widget = control == "Form1" ? form.get() : form->findChild<QWidget*>(control);
        QVERIFY(widget != nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible != nullptr);
        QCOMPARE(int(accessible->role()), role);
        QCOMPARE(accessible->text(QAccessible::Description), description);
        QStringList labels;
        for (const auto& relation : accessible->relations(QAccessible::Label)) {
            labels.append(relation.first->object()->objectName());
        }
        QCOMPARE(labels, labelledBy.isEmpty() ? QStringList() : QStringList{labelledBy});
        if (auto* label = qobject_cast<TDisplayLabel*>(widget)) {
            QAccessibleTextInterface* text = accessible->textInterface();
            QVERIFY(text != nullptr);
            QCOMPARE(text->characterCount(), int(label->text().size()));
            QCOMPARE(text->text(0, text->characterCount()), label->text());
            QCOMPARE(text->text(3, 8), label->text().mid(3, 5));
            // A name read out again and again is kept short; it keeps both ends of the text.
            const QString name = accessible->text(QAccessible::Name);
            QCOMPARE(name.size(), qMin<qsizetype>(label->text().size(), 4096));
            QVERIFY(label->text().startsWith(name.left(100)));
            QVERIFY(label->text().endsWith(name.right(100)));
        } else {
            QCOMPARE(accessible->text(QAccessible::Name), QString("Tamrel"));
        }
    }

    // A screen reader meets a long line as its start and its end around an ellipsis, however it
    // asks: whole, a line at a time, a word or a character at an offset.
    void longLineReadInBounds() {
        QString caption = QStringLiteral("1000003");
        while (caption.size() < 3 * AccessibleTextLimit) {
            caption += QString::number(caption.size() * 7919);
        }
        caption += QStringLiteral("999999");
        form->Label2->SetCaption(caption);
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(form->Label2)->textInterface();
        QCOMPARE(text->characterCount(), int(AccessibleTextLimit));
        const QString whole = text->text(0, text->characterCount());
        QCOMPARE(whole.size(), AccessibleTextLimit);
        QVERIFY(whole.startsWith(caption.left(1000)));
        QVERIFY(whole.endsWith(caption.right(1000)));
        QCOMPARE(whole.count(QChar(u'…')), 1);
        QCOMPARE(text->text(10, 20), caption.mid(10, 10));
        for (const int offset : {0, 40000, int(AccessibleTextLimit) - 1}) {
            for (const auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                        QAccessible::LineBoundary}) {
                int start = -1;
                int end = -1;
                const QString piece = text->textAtOffset(offset, boundary, &start, &end);
                QVERIFY(!piece.isEmpty());
                QVERIFY(start >= 0 && end <= int(AccessibleTextLimit) && start <= offset);
                QCOMPARE(piece, whole.mid(start, end - start));
            }
        }
    }

    // Minimised, the window keeps its name for a screen reader's list of windows.
    void nameKeptWhenMinimised() {
        form->showMinimized();
        QVERIFY(form->isMinimized());
        QCOMPARE(QAccessible::queryAccessibleInterface(form.get())->text(QAccessible::Name),
                 QString("Tamrel"));
        form->showNormal();
        QCOMPARE(QAccessible::queryAccessibleInterface(form.get())->text(QAccessible::Name),
                 QString("Tamrel"));
    }

    // A tooltip's text: cut into lines of a given length; past a number of lines, the first and
    // the last of them around a line that holds only an ellipsis, both ends of the text whole.
    void tipWrapping_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lineLength");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<QString>("tip");
        QTest::newRow("empty") << "" << 4 << 3 << "";
        QTest::newRow("one short line") << "abc" << 4 << 3 << "abc";
        QTest::newRow("exactly one line") << "abcd" << 4 << 3 << "abcd";
        QTest::newRow("a line and a bit") << "abcde" << 4 << 3 << "abcd\ne";
        QTest::newRow("as many lines as allowed") << "abcdefghijkl" << 4 << 3 << "abcd\nefgh\nijkl";
        QTest::newRow("one line too many") << "abcdefghijklm" << 4 << 3 << "abcd\n…\njklm";
        QTest::newRow("many lines, odd room")
            << "abcdefghijklmnopqrstuvwxyz" << 4 << 5 << "abcd\nefgh\n…\nstuv\nwxyz";
        QTest::newRow("many lines, even room")
            << "abcdefghijklmnopqrstuvwxyz" << 4 << 4 << "abcd\n…\nstuv\nwxyz";
    }

    void tipWrapping() {
        QFETCH(QString, text);
        QFETCH(int, lineLength);
        QFETCH(int, maxLines);
        QFETCH(QString, tip);
        QCOMPARE(WrappedForTip(text, lineLength, maxLines), tip);
    }

    // Every display shows its whole text in a tooltip and copies it from its context menu.
    void displaysShowAndCopyTheirWholeText_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("count");
        for (const char* label : {"Label2", "Label4", "Label5"}) {
            for (int count : {3, 40, 20000}) {
                QTest::newRow(qPrintable(QString("%1 %2").arg(label).arg(count)))
                    << QString(label) << count;
            }
        }
    }

    void displaysShowAndCopyTheirWholeText() {
        QFETCH(QString, label);
        QFETCH(int, count);
        if (QGuiApplication::platformName() == QLatin1String("wayland")) {
            // Tooltips need an active window and the clipboard a seat's keyboard focus; a
            // headless compositor has no seat and activates no window.
            QSKIP("needs a Wayland seat");
        }
        for (int i = 0; i < count; ++i) {
            AppendValue(L1, -i);
            AppendValue(L2, -i);
        }
        // The long lists go in directly; the last elements through the boxes, as typed.
        Enter(form->Edit1, "7");
        Enter(form->Edit2, "7");
        QTest::mouseClick(form->Button4, Qt::LeftButton);
        // Over long lists the intersection may take more than a slice on a slow machine.
        QVERIFY(FinishWork(*form));
        auto* display = form->findChild<TDisplayLabel*>(label);
        QVERIFY(display != nullptr);
        QVERIFY(!display->text().isEmpty());
        QVERIFY(Activate(form.get()));

        // What Qt sends once the pointer has rested on the line, without the rest's 700 ms.
        const QPoint over(3, display->height() / 2);
        QHelpEvent rested(QEvent::ToolTip, over, display->mapToGlobal(over));
        QApplication::sendEvent(display, &rested);
        QTRY_VERIFY(QToolTip::isVisible());
        const QString tip = QToolTip::text();
        for (const QString& line : tip.split('\n')) {
            QVERIFY(line.size() <= 80);
        }
        QCOMPARE(tip.count('\n') + 1, qMin<qsizetype>((display->text().size() + 79) / 80, 24));
        QVERIFY(tip.startsWith(display->text().left(80)));
        QVERIFY(tip.endsWith(display->text().right(80 - display->text().size() % 80)));
        QToolTip::hideText();

        QGuiApplication::clipboard()->clear();
        const QPoint inWindow = display->mapTo(form.get(), QPoint(2, display->height() / 2));
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, inWindow);
        QMenu* menu = OpenedMenu();
        QVERIFY(menu != nullptr);
        QCOMPARE(menu->actions().size(), 2);
        QAction* copy = menu->actions().front();
        QCOMPARE(copy->text(), QString::fromUtf16(CopyItemText));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());
        QCOMPARE(QGuiApplication::clipboard()->text(), display->text());
        QVERIFY(!(display->focusPolicy() & Qt::TabFocus));
    }

    // Whatever script the typed text is in, the message reads left to right and quotes the
    // text in its own order; a text without right-to-left characters is quoted as it is, and
    // direction controls by their codes, where they act no more.
    void errorMessageReadsLeftToRight_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("quoted");
        QTest::addColumn<bool>("setApart");
        QTest::newRow("latin") << "abc"
                               << "abc" << false;
        QTest::newRow("cyrillic") << QStringLiteral("один") << QStringLiteral("один") << false;
        QTest::newRow("hebrew with digits")
            << QStringLiteral("שלום 12") << QStringLiteral("שלום 12") << true;
        QTest::newRow("arabic") << QStringLiteral("مرحبا") << QStringLiteral("مرحبا") << true;
        QTest::newRow("arabic-indic digits")
            << QStringLiteral("١٢") << QStringLiteral("١٢") << true;
        QTest::newRow("right-to-left override")
            << QStringLiteral("\u202Eabc") << "<U+202E>abc" << false;
        QTest::newRow("stray isolate end") << QStringLiteral("a\u2069b") << "a<U+2069>b" << false;
        QTest::newRow("override before hebrew")
            << QStringLiteral("\u202Dשלום") << QStringLiteral("<U+202D>שלום") << true;
    }

    void errorMessageReadsLeftToRight() {
        QFETCH(QString, typed);
        QFETCH(QString, quoted);
        QFETCH(bool, setApart);
        ErrorBoxWatcher boxes;
        Enter(form->Edit1, typed);
        QCOMPARE(boxes.Seen, 1);
        const QString plain = "'" + quoted + "' is not a valid integer value.";
        if (!setApart) {
            QCOMPARE(boxes.Text, plain);
            return;
        }
        QCOMPARE(boxes.Text, QStringLiteral("\u200E'\u2068") + quoted +
                                 QStringLiteral("\u2069' is not a valid integer value."));
        QTextLayout layout(boxes.Text, form->font());
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        const auto x = [&](const QString& part) {
            return line.cursorToX(int(boxes.Text.indexOf(part)));
        };
        QVERIFY(x("'") < x(" is not"));
        QVERIFY(x(" is not") < x("value"));
        QVERIFY(x("value") < x("."));
        if (typed.front().direction() == QChar::DirR || typed.front().direction() == QChar::DirAL) {
            // Right to left inside the apostrophes: the second character stands right of the
            // last (the first one's place is the run's edge, which is ambiguous).
            const int at = int(boxes.Text.indexOf(typed));
            QVERIFY(line.cursorToX(at + 1) > line.cursorToX(at + int(typed.size()) - 1));
        }
    }

    void closingEndsTheEventLoop_data() {
        QTest::addColumn<bool>("fromFrame");
        QTest::newRow("exit button") << false;
        QTest::newRow("window frame") << true;
    }

    void closingEndsTheEventLoop() {
        QFETCH(bool, fromFrame);
        QTimer::singleShot(0, form.get(), [this, fromFrame] {
            if (fromFrame) {
                form->windowHandle()->close();
            } else {
                QTest::mouseClick(form->Button3, Qt::LeftButton);
            }
        });
        // Should closing fail to end the loop, this ends it with a code the test rejects.
        QTimer::singleShot(5000, qApp, [] { QApplication::exit(1); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!form->isVisible());
    }
};

TAMREL_WINDOW_TEST_MAIN(WindowTest)

#include "WindowTest.moc"
