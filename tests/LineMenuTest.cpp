// The menus of the three lines: «Копировать» and «Копировать как список», reached with the mouse
// on a line and with the keyboard from the buttons beside it; what they put on the clipboard, the
// way back in through «Вставить как список», and the access letters of every menu.
#include "Application.h"
#include "DisplayLabel.h"
#include "ErrorBoxWatcher.h"
#include "Unit1.h"
#include "WindowTestCase.h"
#include "WindowTesting.h"
#include "WindowTexts.h"
#include "work/ListPaste.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The access letter of a menu item's text: the character after a single ampersand.
QChar AccessLetter(const QString& text) {
    for (qsizetype at = 0; at + 1 < text.size(); ++at) {
        if (text[at] == '&') {
            if (text[at + 1] != '&') {
                return text[at + 1].toLower();
            }
            ++at;
        }
    }
    return {};
}

} // namespace

class LineMenuTest : public TWindowTestCase {
    Q_OBJECT

public:
    LineMenuTest() : TWindowTestCase(true) {}

private:
    // Opens a line's menu from button by the menu key (Shift+F10 when menuKey is false).
    QMenu* MenuFromButton(QPushButton* button, bool menuKey) {
        button->setFocus();
        if (menuKey) {
            // The platform delivers the menu key as a keyboard context-menu event.
            QContextMenuEvent fromKey(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                      button->mapToGlobal(QPoint(5, 5)));
            QCoreApplication::sendEvent(button, &fromKey);
        } else {
            QTest::keyClick(button, Qt::Key_F10, Qt::ShiftModifier);
        }
        return OpenedMenu();
    }

    TDisplayLabel* Line(const QString& name) { return form->findChild<TDisplayLabel*>(name); }

private slots:
    // With the keyboard alone: the menu key or Shift+F10 on a button opens the menu of its
    // list's line, and the access letter of «Копировать как список» copies the values.
    void keyboardCopiesEachLine_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("menuKey");
        QTest::addColumn<QString>("clipboard");
        for (bool menuKey : {true, false}) {
            const char* how = menuKey ? "menu key" : "shift+F10";
            for (const char* button : {"Button1", "Button5"}) {
                QTest::addRow("%s on %s", how, button) << button << menuKey << "-7\n12\n-7\n";
            }
            for (const char* button : {"Button2", "Button6"}) {
                QTest::addRow("%s on %s", how, button) << button << menuKey << "12\n-7\n";
            }
            for (const char* button : {"Button3", "Button4"}) {
                QTest::addRow("%s on %s", how, button) << button << menuKey << "12\n-7\n";
            }
        }
    }

    void keyboardCopiesEachLine() {
        QFETCH(QString, button);
        QFETCH(bool, menuKey);
        QFETCH(QString, clipboard);
        for (const char* value : {"-7", "12", "-7"}) {
            Enter(form->Edit1, value);
        }
        Enter(form->Edit2, "12");
        Enter(form->Edit2, "-7");
        QTest::keyClick(form->Button4, Qt::Key_Space);
        QCOMPARE(form->Label5->text(), QStringLiteral("Список L: 12-7"));
        QGuiApplication::clipboard()->clear();

        auto* pressed = form->findChild<QPushButton*>(button);
        QMenu* menu = MenuFromButton(pressed, menuKey);
        QVERIFY(menu != nullptr);
        // The access letter as a Russian layout types it.
        QKeyEvent letter(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("с"));
        QCoreApplication::sendEvent(menu, &letter);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), clipboard);
        // Nothing else has changed: the focus is back on the button, the Tab order as it was.
        QTRY_VERIFY(pressed->hasFocus());
        QCOMPARE(form->Label5->text(), QStringLiteral("Список L: 12-7"));
    }

    // Both items, with the mouse on each line; «Копировать как список» is off while the line
    // shows no list.
    void itemsOfEachLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("l1");
        QTest::addColumn<QString>("l2");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("copiedAsList");
        QTest::newRow("L1") << "Label2"
                            << "1 -2"
                            << ""
                            << "1-2"
                            << "1\n-2\n";
        QTest::newRow("L2") << "Label4"
                            << ""
                            << "2147483647 3"
                            << "21474836473"
                            << "2147483647\n3\n";
        QTest::newRow("result") << "Label5"
                                << "3 1 3"
                                << "3 1" << QStringLiteral("Список L: 13") << "1\n3\n";
        QTest::newRow("nothing common") << "Label5"
                                        << "1"
                                        << "2" << QStringLiteral("Нет повторений!") << "";
        QTest::newRow("empty L1") << "Label2"
                                  << ""
                                  << "2"
                                  << ""
                                  << "";
        QTest::newRow("result after a clear") << "Label5"
                                              << ""
                                              << "2"
                                              << ""
                                              << "";
    }

    void itemsOfEachLine() {
        QFETCH(QString, line);
        QFETCH(QString, l1);
        QFETCH(QString, l2);
        QFETCH(QString, copied);
        QFETCH(QString, copiedAsList);
        if (QGuiApplication::platformName() == QLatin1String("wayland")) {
            QSKIP("the clipboard needs a Wayland seat");
        }
        for (const QString& value : l1.split(' ', Qt::SkipEmptyParts)) {
            Enter(form->Edit1, value);
        }
        for (const QString& value : l2.split(' ', Qt::SkipEmptyParts)) {
            Enter(form->Edit2, value);
        }
        QTest::mouseClick(form->Button4, Qt::LeftButton);
        if (QByteArray(QTest::currentDataTag()) == "result after a clear") {
            QTest::mouseClick(form->Button5, Qt::LeftButton);
        }
        TDisplayLabel* display = Line(line);
        QCOMPARE(display->text(), copied);

        for (const char16_t* item : {CopyItemText, CopyAsListItemText}) {
            const QString wanted = item == CopyItemText ? copied : copiedAsList;
            QGuiApplication::clipboard()->setText("before");
            QMenu* menu = nullptr;
            if (display->text().isEmpty()) {
                // An empty line has no width to click on; the keyboard still reaches its menu.
                menu = MenuFromButton(line == "Label2" ? form->Button1 : form->Button4, true);
            } else {
                QTest::mouseClick(form->windowHandle(), Qt::RightButton, {},
                                  display->mapTo(form.get(), QPoint(2, display->height() / 2)));
                menu = OpenedMenu();
            }
            QVERIFY(menu != nullptr);
            QCOMPARE(menu->actions().size(), 2);
            QAction* action = MenuItem(menu, QString::fromUtf16(item));
            QVERIFY(action != nullptr);
            QCOMPARE(action->isEnabled(), !wanted.isEmpty());
            if (!action->isEnabled()) {
                menu->close();
                continue;
            }
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            QCOMPARE(QGuiApplication::clipboard()->text(), wanted);
        }
    }

    // A line of more than a million characters is copied as long work, a part at a time: the
    // clipboard gets all of it once the work is done, its title and the digits after it.
    void longLineCopiedWhole() {
        if (QGuiApplication::platformName() == QLatin1String("wayland")) {
            QSKIP("the clipboard needs a Wayland seat");
        }
        QString line = QStringLiteral("Список L: ");
        for (int i = 0; line.size() < (qsizetype{3} << 19); ++i) {
            line += QString::number(i % 2 == 0 ? i : -i);
        }
        form->Label5->SetCaption(line);
        QGuiApplication::clipboard()->setText("before");
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {},
                          form->Label5->mapTo(form.get(), QPoint(2, form->Label5->height() / 2)));
        QMenu* menu = OpenedMenu();
        QVERIFY(menu != nullptr);
        QAction* action = MenuItem(menu, QString::fromUtf16(CopyItemText));
        QVERIFY(action != nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::clipboard()->text() != QLatin1String("before"),
                                 60000);
        QCOMPARE(QGuiApplication::clipboard()->text(), line);
    }

    // What «Копировать как список» copies, «Вставить как список» enters as the same values: the
    // intersection of a list with its own copy is every value of it, in the order of its last
    // occurrence.
    void copyAsListPastesBack() {
        if (QGuiApplication::platformName() == QLatin1String("wayland")) {
            QSKIP("the clipboard needs a Wayland seat");
        }
        const QList<int> values{5, -2147483647 - 1, 0, 5, 31, -9, 2147483647};
        for (int value : values) {
            Enter(form->Edit1, QString::number(value));
        }
        QMenu* menu = MenuFromButton(form->Button1, true);
        QVERIFY(menu != nullptr);
        QAction* copy = MenuItem(menu, QString::fromUtf16(CopyAsListItemText));
        QVERIFY(copy != nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(copy).center());

        form->Edit2->setFocus();
        QTest::keyClick(form->Edit2, Qt::Key_F10, Qt::ShiftModifier);
        menu = OpenedMenu();
        QVERIFY(menu != nullptr);
        QAction* paste = MenuItem(menu, QString::fromUtf16(PasteAsListText));
        QVERIFY(paste != nullptr && paste->isEnabled());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
        QTRY_VERIFY(!form->Working());
        QCOMPARE(ElementList(L2), values);
        QCOMPARE(form->Label4->text(), form->Label2->text());
        QTest::mouseClick(form->Button4, Qt::LeftButton);
        QCOMPARE(form->Label5->text(),
                 QStringLiteral("Список L: ") +
                     Concatenated(QList<int>{-2147483647 - 1, 0, 5, 31, -9, 2147483647}));
    }

    // The edit box's menu is built by the window so that opening it does not read the clipboard;
    // its items stay those of Qt's own menu, with their texts, shortcuts and states.
    void editMenuMatchesQtsOwn_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("typed") << "12" << false << "3";
        QTest::newRow("selected") << "12" << true << "";
    }

    void editMenuMatchesQtsOwn() {
        QFETCH(QString, typed);
        QFETCH(bool, selectAll);
        QFETCH(QString, clipboard);
        if (clipboard.isEmpty()) {
            QGuiApplication::clipboard()->clear();
        } else {
            QGuiApplication::clipboard()->setText(clipboard);
        }
        form->Edit1->setFocus();
        QTest::keyClicks(form->Edit1, typed);
        if (selectAll) {
            form->Edit1->selectAll();
        }
        std::unique_ptr<QMenu> qts(form->Edit1->createStandardContextMenu());
        QTest::keyClick(form->Edit1, Qt::Key_F10, Qt::ShiftModifier);
        QMenu* menu = OpenedMenu();
        QVERIFY(menu != nullptr);
        QList<QAction*> ours = menu->actions();
        QCOMPARE(ours.takeLast()->text(), QString::fromUtf16(PasteAsListText));
        QVERIFY(ours.takeLast()->isSeparator());
        QCOMPARE(ours.size(), qts->actions().size());
        for (qsizetype i = 0; i < ours.size(); ++i) {
            QCOMPARE(ours[i]->text(), qts->actions()[i]->text());
            QCOMPARE(ours[i]->isEnabled(), qts->actions()[i]->isEnabled());
        }
        menu->close();
    }

    // Every item with an access letter has one of its own within its menu: the edit boxes'
    // (Qt's own items in Russian, and «Вставить как список») and the lines'.
    void accessLettersAreUnique_data() {
        QTest::addColumn<QString>("opener");
        QTest::newRow("Edit1") << "Edit1";
        QTest::newRow("Edit2") << "Edit2";
        QTest::newRow("line of L1") << "Button1";
        QTest::newRow("result line") << "Button4";
    }

    void accessLettersAreUnique() {
        QFETCH(QString, opener);
        auto* control = form->findChild<QWidget*>(opener);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_F10, Qt::ShiftModifier);
        QMenu* menu = OpenedMenu();
        QVERIFY(menu != nullptr);
        QStringList letters;
        bool ours = false;
        for (const QAction* action : menu->actions()) {
            const QChar letter = AccessLetter(action->text());
            if (action->isSeparator() || letter.isNull()) {
                continue;
            }
            QVERIFY2(!letters.contains(letter), qPrintable(action->text()));
            letters.append(letter);
            ours = ours || action->text() == QString::fromUtf16(PasteAsListText) ||
                   action->text() == QString::fromUtf16(CopyAsListItemText);
        }
        QVERIFY(ours);
        menu->close();
    }

    // A screen reader says which box or line a menu belongs to as it opens.
    void menusAreNamed_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("name");
        QTest::newRow("Edit1") << "Edit1" << QStringLiteral("Введите элементы L1");
        QTest::newRow("Edit2") << "Edit2" << QStringLiteral("Введите элементы L2");
        QTest::newRow("line of L2") << "Button6" << QStringLiteral("Элементы L2");
        QTest::newRow("result line") << "Button3" << QStringLiteral("Пересечение L1 и L2");
    }

    void menusAreNamed() {
        QFETCH(QString, opener);
        QFETCH(QString, name);
        auto* control = form->findChild<QWidget*>(opener);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_F10, Qt::ShiftModifier);
        QMenu* menu = OpenedMenu();
        QVERIFY(menu != nullptr);
        QCOMPARE(menu->accessibleName(), name);
        menu->close();
    }
};

TAMREL_WINDOW_TEST_MAIN(LineMenuTest)

#include "LineMenuTest.moc"
