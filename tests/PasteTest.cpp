// Paste as a list, driven through the edit boxes' real context menus: what is entered, what the
// box holds afterwards, the one error box for a bad piece, and a long paste that shows its
// progress.
#include "Announcer.h"
#include "Application.h"
#include "ClipboardRead.h"
#include "ErrorBoxWatcher.h"
#include "Unit1.h"
#include "WindowTestCase.h"
#include "WindowTesting.h"
#include "WindowTexts.h"
#include "work/ListPaste.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <memory>

// The values a screen reader reads of a progress bar each time its window comes up or it takes
// the focus.
class TBarValues : public QObject {
public:
    QList<int> Read;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::FocusIn) {
            QList<QProgressBar*> bars = watched->findChildren<QProgressBar*>();
            if (auto* bar = qobject_cast<QProgressBar*>(watched)) {
                bars.append(bar);
            }
            for (QProgressBar* bar : bars) {
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(bar);
                Read.append(accessible->valueInterface()->currentValue().toInt());
            }
        }
        return false;
    }
};

class PasteTest : public TWindowTestCase {
    Q_OBJECT

public:
    PasteTest() : TWindowTestCase(true) {}

private:
    // Opens the box's context menu with the mouse and returns the paste-as-list item.
    QAction* PasteItem(QLineEdit* edit, QMenu*& menu) {
        const QPoint inWindow = edit->mapTo(form.get(), QPoint(5, 5));
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, inWindow);
        menu = OpenedMenu();
        return menu != nullptr ? MenuItem(menu, QString::fromUtf16(PasteAsListText)) : nullptr;
    }

    // Pastes text as a list into edit, the way a user does, and waits until it is entered.
    bool Paste(QLineEdit* edit, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QMenu* menu = nullptr;
        QAction* item = PasteItem(edit, menu);
        if (item == nullptr) {
            return false;
        }
        if (!item->isEnabled()) {
            menu->close();
            return true;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        return QTest::qWaitFor([this] { return !form->Working(); }, 20000);
    }

private slots:
    // A paste enters all of its numbers or, at a piece that does not convert, none: the box then
    // keeps what it held and the one error box names the piece and where it stands.
    void pieces_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("typedBefore");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QList<int>>("entered");
        QTest::addColumn<QString>("errorPiece");
        QTest::addColumn<QString>("where");

        const auto row = [](const char* name, int which, const QString& before,
                            const QString& clipboard, const QList<int>& entered,
                            const QString& error, const QString& where) {
            QTest::newRow(name) << which << before << clipboard << entered << error << where;
        };
        row("blanks", 1, "", "1 2 3", {1, 2, 3}, "", "");
        row("tabs", 1, "", "1\t2\t\t3", {1, 2, 3}, "", "");
        row("line breaks", 1, "", "1\n2\r\n3\r4", {1, 2, 3, 4}, "", "");
        row("commas", 1, "", "1,2,3", {1, 2, 3}, "", "");
        row("semicolons", 1, "", "1;2;3", {1, 2, 3}, "", "");
        row("mixed", 1, "", " 1 ,\t2;;\n 3 , 4", {1, 2, 3, 4}, "", "");
        row("leading and trailing", 1, "", ",, ;\n5 ;; \n", {5}, "", "");
        row("unicode line breaks", 1, "", QStringLiteral("1\u20282\u20293\u00854"), {1, 2, 3, 4},
            "", "");
        row("hex and signed", 1, "", "$1F -7 +8 0x10 x2 X3 007", {31, -7, 8, 16, 2, 3, 7}, "", "");
        row("extremes", 1, "", "2147483647 -2147483648 $FFFFFFFF",
            {2147483647, -2147483647 - 1, -1}, "", "");
        row("into Edit2", 2, "", "4 5", {4, 5}, "", "");
        row("what was typed stays", 1, "77", "1 2", {1, 2}, "", "");
        row("bad first", 1, "", "x, 1 2", {}, "x", "Элемент 1 из 3");
        row("invisible character", 1, "", QStringLiteral("1\u200B2 3"), {}, "1<U+200B>2",
            "Элемент 1 из 2");
        row("no-break space inside", 2, "", QStringLiteral("4 5\u00A06"), {}, "5<U+00A0>6",
            "Элемент 2 из 2");
        row("bad in the middle", 1, "", "1, 2, y,\t4;5", {}, "y", "Элемент 3 из 5");
        row("bad last", 1, "", "1 2 z", {}, "z", "Элемент 3 из 3");
        row("bad last with separators", 1, "", "1 2 z;\n", {}, "z", "Элемент 3 из 3");
        row("out of range", 1, "", "1 2147483648 3", {}, "2147483648", "Элемент 2 из 3");
        row("sign alone", 2, "", "4 - 5", {}, "-", "Элемент 2 из 3");
        row("non-ASCII piece", 2, "", QStringLiteral("4 пять 6"), {}, QStringLiteral("пять"),
            "Элемент 2 из 3");
        row("bad piece keeps what was typed", 2, "77", "1 q", {}, "q", "Элемент 2 из 2");
    }

    void pieces() {
        QFETCH(int, which);
        QFETCH(QString, typedBefore);
        QFETCH(QString, clipboard);
        QFETCH(QList<int>, entered);
        QFETCH(QString, errorPiece);
        QFETCH(QString, where);
        const TListSide side = Side(*form, which);
        const TListSide other = Side(*form, 3 - which);
        Enter(side.Edit, "9");
        Enter(other.Edit, "8");
        form->Label5->SetCaption("result");
        side.Edit->setText(typedBefore);

        ErrorBoxWatcher boxes;
        QVERIFY(Paste(side.Edit, clipboard));

        QList<int> expected{9};
        expected.append(entered);
        QCOMPARE(ElementList(side.List), expected);
        QCOMPARE(side.Display->text(), Concatenated(expected));
        QCOMPARE(side.Edit->text(), typedBefore);
        QCOMPARE(boxes.Seen, errorPiece.isEmpty() ? 0 : 1);
        if (!errorPiece.isEmpty()) {
            QCOMPARE(boxes.Text, "'" + errorPiece + "' is not a valid integer value.");
            // Where the piece stands is said under the message, not hidden in the details.
            QCOMPARE(boxes.Informative, where + ".");
            QCOMPARE(boxes.Details, QString());
            QCOMPARE(boxes.AnswerCount, 1);
        }
        QCOMPARE(ElementList(other.List), QList<int>{8});
        QCOMPARE(other.Display->text(), QString("8"));
        QCOMPARE(form->Label5->text(), QString("result"));
    }

    // Every paste ends with one true message: the numbers it entered, said to screen readers;
    // or, in the error box, that the clipboard holds no text, or none with a number in it. Where
    // the menu can tell that the clipboard holds no text, without asking the program that holds
    // it, its item is unavailable; chosen all the same (as code may), it says so too.
    void everyPasteSaysWhatItDid_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("announced");
        QTest::addColumn<QList<int>>("entered");
        const QString noText = QString::fromUtf16(NoTextToPasteText) + '.';
        const QString noNumbers = QString::fromUtf16(NoNumbersToPasteText) + '.';
        QTest::newRow("five numbers")
            << "text/plain" << QByteArray("1 2 3 4 5") << true << ""
            << QStringLiteral("Вставлено элементов: 5") << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("an empty text")
            << "text/plain" << QByteArray() << true << noText << "" << QList<int>{};
        QTest::newRow("separators only")
            << "text/plain" << QByteArray(" ,;\n\t") << true << noNumbers << "" << QList<int>{};
        QTest::newRow("an image only")
            << "image/png" << QByteArray("\x89PNG\r\n") << false << noText << "" << QList<int>{};
        QTest::newRow("HTML only")
            << "text/html" << QByteArray("<b>1 2</b>") << false << noText << "" << QList<int>{};
    }

    void everyPasteSaysWhatItDid() {
        QFETCH(QString, format);
        QFETCH(QByteArray, content);
        QFETCH(bool, offered);
        QFETCH(QString, box);
        QFETCH(QString, announced);
        QFETCH(QList<int>, entered);
        Enter(form->Edit1, "9");
        auto* data = new QMimeData;
        data->setData(format, content);
        QGuiApplication::clipboard()->setMimeData(data);
        auto* announcer = form->findChild<TAnnouncer*>();
        const QString before = announcer->Text();

        ErrorBoxWatcher boxes;
        QMenu* menu = nullptr;
        QAction* item = PasteItem(form->Edit1, menu);
        QVERIFY(item != nullptr);
        QCOMPARE(item->isEnabled(), offered);
        if (offered) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        } else {
            menu->close();
            form->Edit1PasteAsList();
        }
        QVERIFY(FinishWork(*form));
        QTRY_COMPARE(boxes.Seen, box.isEmpty() ? 0 : 1);
        QCOMPARE(boxes.Text, box);
        QCOMPARE(announcer->Text(), announced.isEmpty() ? before : announced);
        QList<int> expected{9};
        expected.append(entered);
        QCOMPARE(ElementList(L1), expected);
        QCOMPARE(form->Label2->text(), Concatenated(expected));
    }

    // Where Qt reads the clipboard itself (Wayland), it gives up on a silent holder with a warning
    // and an empty text: that is said as what it is, not as a clipboard without text.
    void qtReadThatGaveUpIsSaidSo() {
        class TGivenUp : public QMimeData {
        public:
            QStringList formats() const override { return {QStringLiteral("text/plain")}; }

        protected:
            QVariant retrieveData(const QString&, QMetaType) const override {
                qWarning("QWaylandDataOffer: timeout reading from pipe");
                return QByteArray();
            }
        };
        Enter(form->Edit1, "9");
        QGuiApplication::clipboard()->setMimeData(new TGivenUp);
        ErrorBoxWatcher boxes;
        QTest::ignoreMessage(QtWarningMsg, "QWaylandDataOffer: timeout reading from pipe");
        form->Edit1PasteAsList();
        QVERIFY(FinishWork(*form));
        QTRY_COMPARE(boxes.Seen, 1);
        QCOMPARE(boxes.Text, ClipboardRefusalText(TClipboardRefusal::NotHandedOver) + '.');
        QCOMPARE(ElementList(L1), QList<int>{9});
    }

    // A bad piece anywhere among 100,000 numbers, and a rest far past what an edit box holds:
    // nothing is entered, and the details say where the piece stands, with the thousands apart.
    void badPieceAmongMany_data() {
        QTest::addColumn<int>("badAt");
        QTest::addColumn<QString>("where");
        QTest::newRow("first") << 0 << QStringLiteral("Элемент 1 из 100 000.");
        QTest::newRow("middle") << 50000 << QStringLiteral("Элемент 50 001 из 100 000.");
        QTest::newRow("last") << 99999 << QStringLiteral("Элемент 100 000 из 100 000.");
    }

    void badPieceAmongMany() {
        QFETCH(int, badAt);
        QFETCH(QString, where);
        const int count = 100000;
        QString text;
        for (int i = 0; i < count; ++i) {
            text += (i == badAt ? QString("12ab") : QString::number(-i * 7919)) + '\n';
        }
        QVERIFY(text.size() - text.indexOf("12ab") > 32767 || badAt == count - 1);
        Enter(form->Edit1, "5");
        form->Edit1->setText("typed");
        ErrorBoxWatcher boxes;
        QVERIFY(Paste(form->Edit1, text));
        QCOMPARE(ElementList(L1), QList<int>{5});
        QCOMPARE(form->Label2->text(), QString("5"));
        QCOMPARE(form->Edit1->text(), QString("typed"));
        QCOMPARE(boxes.Seen, 1);
        QCOMPARE(boxes.Text, QString("'12ab' is not a valid integer value."));
        QCOMPARE(QString(boxes.Informative).replace(QChar(0xA0), ' '), where);
        // Afterwards the box and the list work as before.
        Enter(form->Edit1, "6");
        QCOMPARE(ElementList(L1), (QList<int>{5, 6}));
    }

    // A bad piece too long for the box's line keeps the whole message in the details; where the
    // piece stands is under the shortened one.
    void longBadPieceKeepsTheWholeMessage() {
        const QString bad = QString(3000, 'q');
        ErrorBoxWatcher boxes;
        QVERIFY(Paste(form->Edit2, "1 2 " + bad + " 4"));
        QVERIFY(!L2.Started);
        QCOMPARE(boxes.Seen, 1);
        QVERIFY(boxes.Text.size() < bad.size());
        QCOMPARE(boxes.Informative, QStringLiteral("Элемент 3 из 4."));
        QCOMPARE(boxes.Details, "'" + bad + "' is not a valid integer value.");
    }

    // A piece of any length is a number when its leading zeros leave one, and is taken a part at
    // a time, never in one step that holds the window: each slice of the work, here as short as
    // it can be, looks at no more than a part of it. One that is no number is quoted in a
    // length the error box can show, its start and its end.
    void longPieces_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QList<int>>("entered");
        QTest::addColumn<QString>("quotedStart");
        QTest::addColumn<bool>("shortened");
        const QString zeros(1000000, '0');
        QTest::newRow("zeros, then a digit") << zeros + "7" << QList<int>{7} << "" << false;
        QTest::newRow("a sign, zeros, a digit")
            << "-" + QString(100000, '0') + "5" << QList<int>{-5} << "" << false;
        QTest::newRow("plus, zeros, the largest")
            << "+" + QString(70, '0') + "2147483647" << QList<int>{2147483647} << "" << false;
        QTest::newRow("hexadecimal after zeros")
            << "$" + QString(100000, '0') + "1F 0x" + QString(1000, '0') + "FFFFFFFF"
            << QList<int>{31, -1} << "" << false;
        QTest::newRow("only zeros") << "x" + zeros << QList<int>{0} << "" << false;
        QTest::newRow("among short ones")
            << "1 " + QString(100, '0') + "2 3" << QList<int>{1, 2, 3} << "" << false;
        QTest::newRow("out of range after zeros")
            << QString(100, '0') + "2147483648" << QList<int>{} << QString(100, '0') + "2147483648"
            << false;
        QTest::newRow("ten million ones")
            << QString(10000000, '1') << QList<int>{} << QString(4096, '1') << true;
        QTest::newRow("a letter after a million zeros")
            << zeros + "z" << QList<int>{} << QString(4096, '0') << true;
        QTest::newRow("a sign inside") << "-" + zeros + "-1" << QList<int>{} << "-000" << true;
    }

    void longPieces() {
        QFETCH(QString, clipboard);
        QFETCH(QList<int>, entered);
        QFETCH(QString, quotedStart);
        QFETCH(bool, shortened);
        form = std::make_unique<TForm1>(nullptr, TWorkTiming{0, 0, 500, 250});
        form->show();
        QVERIFY(Activate(form.get()));
        Enter(form->Edit1, "9");
        ErrorBoxWatcher boxes;
        QGuiApplication::clipboard()->setText(clipboard);
        form->Edit1PasteAsList();
        QVERIFY(FinishWork(*form));
        QVERIFY2(form->WorkSlices() >= clipboard.size() / 65536,
                 qPrintable(QString::number(form->WorkSlices())));
        QList<int> expected{9};
        expected.append(entered);
        QCOMPARE(ElementList(L1), expected);
        QCOMPARE(form->Label2->text(), Concatenated(expected));
        QTRY_COMPARE(boxes.Seen, entered.isEmpty() ? 1 : 0);
        if (entered.isEmpty()) {
            const QString message = boxes.Details.isEmpty() ? boxes.Text : boxes.Details;
            QVERIFY2(message.startsWith("'" + quotedStart), qPrintable(message.left(80)));
            QVERIFY(message.endsWith("' is not a valid integer value."));
            QCOMPARE(message.contains(QChar(0x2026)), shortened);
            QVERIFY(message.size() < 9000);
            QCOMPARE(boxes.Informative, QStringLiteral("Элемент 1 из 1."));
        }
    }

    // The keyboard reaches the item through the context-menu key (which the platform delivers
    // as a keyboard context-menu event) and Shift+F10.
    void keyboardOpensTheMenu_data() {
        QTest::addColumn<bool>("menuKey");
        QTest::newRow("menu key") << true;
        QTest::newRow("shift+F10") << false;
    }

    void keyboardOpensTheMenu() {
        QFETCH(bool, menuKey);
        QGuiApplication::clipboard()->setText("3 4");
        form->Edit2->setFocus();
        if (menuKey) {
            QContextMenuEvent fromKey(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                      form->Edit2->mapToGlobal(QPoint(5, 5)));
            QCoreApplication::sendEvent(form->Edit2, &fromKey);
        } else {
            QTest::keyClick(form->Edit2, Qt::Key_F10, Qt::ShiftModifier);
        }
        QMenu* menu = OpenedMenu();
        QVERIFY(menu != nullptr);
        QAction* item = MenuItem(menu, QString::fromUtf16(PasteAsListText));
        QVERIFY(item != nullptr && item->isEnabled());
        menu->setActiveAction(item);
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_VERIFY(!form->Working());
        QCOMPARE(ElementList(L2), (QList<int>{3, 4}));
        QCOMPARE(form->Label4->text(), QString("34"));
    }

    // After a paste, Enter and the intersection behave as after typing the same elements.
    void pastedListsBehaveAsTyped() {
        QVERIFY(Paste(form->Edit1, "1\n3\n1"));
        QVERIFY(Paste(form->Edit2, "1;3"));
        Enter(form->Edit1, "5");
        QTest::mouseClick(form->Button4, Qt::LeftButton);
        QCOMPARE(form->Label5->text(), QStringLiteral("Список L: 31"));
        QCOMPARE(form->Label2->text(), QString("1315"));
        QCOMPARE(ElementList(L1), (QList<int>{1, 3, 1, 5}));
        QTest::mouseClick(form->Button5, Qt::LeftButton);
        QCOMPARE(form->Label2->text(), QString());
        QVERIFY(!L1.Started);
    }

    // A long paste shows its progress over the window, with its cancel button.
    void longPasteShowsItsProgress() {
        const QString text = NumberLines(400000);
        // scripts/edge-screenshots.sh keeps a picture of the dialog over its window.
        const QString shots = qEnvironmentVariable("TAMREL_SCREENSHOTS");
        // Short slices and a progress window at once: the paste shows it long before it ends. For
        // the picture, pauses between the slices too: the whole paste takes a few tens of
        // milliseconds, over before the bar could be seen well under way.
        form = std::make_unique<TForm1>(nullptr, TWorkTiming{1, shots.isEmpty() ? 0 : 20, 0, 0});
        form->show();
        QVERIFY(Activate(form.get()));
        QGuiApplication::clipboard()->setText(text);
        // What a screen reader reads of the bar as the window comes up and takes the focus.
        TBarValues values;
        qApp->installEventFilter(&values);
        form->Edit1PasteAsList();

        QProgressDialog* progress = nullptr;
        QTRY_VERIFY((progress = form->findChild<QProgressDialog*>()) != nullptr &&
                    progress->isVisible());
        const QPointer<QProgressDialog> shown = progress;
        QCOMPARE(progress->labelText(), QStringLiteral("Ввод элементов…"));
        QCOMPARE(progress->windowTitle(), Application->Title());
        auto* cancel = progress->findChild<QPushButton*>();
        QVERIFY(cancel != nullptr);
        QCOMPARE(cancel->text(), QStringLiteral("Отмена"));
        if (!shots.isEmpty()) {
            // The bar well under way, as a user mostly sees it.
            QTRY_VERIFY(shown.isNull() || progress->value() >= 5);
            QVERIFY(!shown.isNull());
            QImage picture = form->grab().toImage();
            QPainter painter(&picture);
            const QPoint at = progress->mapToGlobal(QPoint(0, 0)) - form->mapToGlobal(QPoint(0, 0));
            painter.drawPixmap(at, progress->grab());
            painter.end();
            QVERIFY(picture.save(shots + "/paste-progress.png"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!form->Working(), 20000);
        qApp->removeEventFilter(&values);
        QVERIFY(!values.Read.isEmpty());
        for (int value : values.Read) {
            QVERIFY2(value >= 0 && value <= 100, qPrintable(QString::number(value)));
        }
        // Hidden until the next long work, which shows it again.
        QVERIFY(!progress->isVisible());
        QCOMPARE(form->Label2->text().size(), text.size() - 400000);
    }
};

TAMREL_WINDOW_TEST_MAIN(PasteTest)

#include "PasteTest.moc"
