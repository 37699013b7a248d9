// Paste as a list, driven through the edit boxes' real context menus: what is entered, what the
// box holds afterwards, the one error box for a bad piece, and a long paste that is cancelled.
#include "Application.h"
#include "ErrorBoxWatcher.h"
#include "ListPaste.h"
#include "Unit1.h"
#include "WindowTesting.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <memory>

class PasteTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;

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
        return QTest::qWaitFor([this] { return !form->Pasting(); }, 20000);
    }

private slots:
    void init() {
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QVERIFY(Activate(form.get()));
    }

    void cleanup() {
        form.reset();
        TListPaste::BatchMilliseconds = 15;
        TListPaste::QuietMilliseconds = 500;
    }

    void pieces_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("typedBefore");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QList<int>>("entered");
        QTest::addColumn<QString>("boxAfter");
        QTest::addColumn<QString>("errorPiece");

        const auto row = [](const char* name, int which, const QString& before,
                            const QString& clipboard, const QList<int>& entered,
                            const QString& after, const QString& error) {
            QTest::newRow(name) << which << before << clipboard << entered << after << error;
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
        row("bad first", 1, "", "x, 1 2", {}, "x 1 2", "x");
        row("bad in the middle", 1, "", "1, 2, y,\t4;5", {1, 2}, "y 4 5", "y");
        row("bad last", 1, "", "1 2 z", {1, 2}, "z", "z");
        row("bad last with separators", 1, "", "1 2 z;\n", {1, 2}, "z", "z");
        row("out of range", 1, "", "1 2147483648 3", {1}, "2147483648 3", "2147483648");
        row("sign alone", 2, "", "4 - 5", {4}, "- 5", "-");
        row("into Edit2", 2, "", "4 5", {4, 5}, "", "");
        row("what was typed stays", 1, "77", "1 2", {1, 2}, "77", "");
        row("bad piece replaces what was typed", 2, "77", "1 q", {1}, "q", "q");
        row("empty clipboard", 1, "", "", {}, "", "");
        row("separators only", 2, "", " ,;\n\t", {}, "", "");
    }

    void pieces() {
        QFETCH(int, which);
        QFETCH(QString, typedBefore);
        QFETCH(QString, clipboard);
        QFETCH(QList<int>, entered);
        QFETCH(QString, boxAfter);
        QFETCH(QString, errorPiece);
        QLineEdit* edit = which == 1 ? form->Edit1 : form->Edit2;
        QLineEdit* other = which == 1 ? form->Edit2 : form->Edit1;
        TIntList& list = which == 1 ? L1 : L2;
        TIntList& otherList = which == 1 ? L2 : L1;
        QLabel* display = which == 1 ? form->Label2 : form->Label4;
        QLabel* otherDisplay = which == 1 ? form->Label4 : form->Label2;
        Enter(edit, "9");
        Enter(other, "8");
        form->Label5->SetCaption("result");
        edit->setText(typedBefore);

        ErrorBoxWatcher boxes;
        QVERIFY(Paste(edit, clipboard));

        QList<int> expected{9};
        expected.append(entered);
        QCOMPARE(Elements(list), expected);
        QString shown;
        for (int value : expected) {
            shown += QString::number(value);
        }
        QCOMPARE(display->text(), shown);
        QCOMPARE(edit->text(), boxAfter);
        QCOMPARE(boxes.Seen, errorPiece.isEmpty() ? 0 : 1);
        if (!errorPiece.isEmpty()) {
            QCOMPARE(boxes.Text, "'" + errorPiece + "' is not a valid integer value.");
            QCOMPARE(boxes.ButtonCount, 1);
        }
        QCOMPARE(Elements(otherList), QList<int>{8});
        QCOMPARE(otherDisplay->text(), QString("8"));
        QCOMPARE(form->Label5->text(), QString("result"));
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
        QTRY_VERIFY(!form->Pasting());
        QCOMPARE(Elements(L2), (QList<int>{3, 4}));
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
        QCOMPARE(Elements(L1), (QList<int>{1, 3, 1, 5}));
        QTest::mouseClick(form->Button5, Qt::LeftButton);
        QCOMPARE(form->Label2->text(), QString());
        QVERIFY(!L1.Started);
    }

    // Closing the window in the middle of a paste ends the paste with it; what was entered stays
    // a sound list, and a new window works as usual.
    void closingTheWindowEndsThePaste() {
        TListPaste::BatchMilliseconds = 1;
        QString text;
        for (int i = 0; i < 400000; ++i) {
            text += QString::number(i) + ' ';
        }
        QGuiApplication::clipboard()->setText(text);
        form->Edit1PasteAsList();
        QVERIFY(form->Pasting());
        form.reset();
        QTest::qWait(50);
        const QList<int> entered = Elements(L1);
        QVERIFY(!entered.isEmpty());
        QVERIFY(entered.size() < 400000);
        for (int i = 0; i < entered.size(); ++i) {
            QCOMPARE(entered[i], i);
        }
        form = std::make_unique<TForm1>();
        form->show();
        Enter(form->Edit1, "5");
        QCOMPARE(Elements(L1), QList<int>{5});
        QCOMPARE(form->Label2->text(), QString("5"));
    }

    // A long paste shows its progress; cancelling keeps what was entered, in order.
    void cancelInTheMiddle() {
        TListPaste::BatchMilliseconds = 1;
        TListPaste::QuietMilliseconds = 0;
        QString text;
        const int count = 400000;
        for (int i = 0; i < count; ++i) {
            text += QString::number(i) + '\n';
        }
        QGuiApplication::clipboard()->setText(text);
        QMenu* menu = nullptr;
        QAction* item = PasteItem(form->Edit1, menu);
        QVERIFY(item != nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());

        QProgressDialog* progress = nullptr;
        QTRY_VERIFY((progress = form->findChild<QProgressDialog*>()) != nullptr &&
                    progress->isVisible());
        QCOMPARE(progress->labelText(), QStringLiteral("Ввод элементов…"));
        QCOMPARE(progress->maximum(), count);
        auto* cancel = progress->findChild<QPushButton*>();
        QVERIFY(cancel != nullptr);
        QCOMPARE(cancel->text(), QStringLiteral("Отмена"));
        // scripts/edge-screenshots.sh keeps a picture of the dialog over its window.
        if (const QString shots = qEnvironmentVariable("TAMREL_SCREENSHOTS"); !shots.isEmpty()) {
            QImage picture = form->grab().toImage();
            QPainter painter(&picture);
            const QPoint at = progress->mapToGlobal(QPoint(0, 0)) - form->mapToGlobal(QPoint(0, 0));
            painter.drawPixmap(at, progress->grab());
            painter.end();
            QVERIFY(picture.save(shots + "/paste-progress.png"));
        }
        // Input to the window is held back while the paste runs.
        QTest::mouseClick(form->Button5, Qt::LeftButton);
        QVERIFY(L1.Started);
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY(!form->Pasting());

        const QList<int> entered = Elements(L1);
        QVERIFY(!entered.isEmpty());
        QVERIFY(entered.size() < count);
        QString shown;
        for (int i = 0; i < entered.size(); ++i) {
            QCOMPARE(entered[i], i);
            shown += QString::number(i);
        }
        QCOMPARE(form->Label2->text(), shown);
        QCOMPARE(form->Edit1->text(), QString());
        Enter(form->Edit1, "-1");
        QCOMPARE(Elements(L1).back(), -1);
    }
};

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    PasteTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PasteTest.moc"
