#pragma once

#include "IntList.h"
#include "ListTesting.h"
#include "Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QPushButton>
#include <QTest>

// What the user does to put an element in a list: the text in the box, then Enter.
inline void Enter(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Presses a button as a screen reader or a voice-control tool does, through its accessible action;
// the click lands a moment later, as from Qt's own press.
inline void PressThroughAccessibility(QPushButton* button) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    if (QAccessibleActionInterface* actions =
            accessible != nullptr ? accessible->actionInterface() : nullptr) {
        actions->doAction(QAccessibleActionInterface::pressAction());
    }
}

// Makes window the active one and waits for it. Wayland leaves activation to the compositor and
// gives clients no way to ask for it; there the window is only waited for until it is shown.
inline bool Activate(QWidget* window) {
    QApplication::setActiveWindow(window);
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        return QTest::qWaitForWindowExposed(window);
    }
    return QTest::qWaitForWindowActive(window);
}

// Lets the window's long work run to its end, a turn of the event loop at a time, for at most
// timeout milliseconds; returns whether it ended.
inline bool FinishWork(const TForm1& form, int timeout = 60000) {
    QDeadlineTimer deadline(timeout);
    while (form.Working() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
    }
    return !form.Working();
}

// Whether a table of many columns runs every row (TAMREL_ALL_ROWS set: the slow label) or a
// sample of them (the quick loop). The sample holds the rows whose column indices add up to a
// multiple of period: with period no greater than any column's count but one, that is every
// value of each column with every value of any other, all but a column's last value against the
// two others together.
inline bool AllRows() {
    return qEnvironmentVariableIsSet("TAMREL_ALL_ROWS");
}
inline bool InSample(std::initializer_list<int> indices, int period) {
    int sum = 0;
    for (int index : indices) {
        sum += index;
    }
    return AllRows() || sum % period == 0;
}

// The popup menu that has just opened, waited for; null when none opened.
inline QMenu* OpenedMenu() {
    QMenu* menu = nullptr;
    const bool opened = QTest::qWaitFor(
        [&menu] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr;
        },
        60000);
    return opened ? menu : nullptr;
}

// The item of menu with the given text, or null.
inline QAction* MenuItem(const QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

// The elements of a list, in a form QCOMPARE prints when they differ.
inline QList<int> ElementList(const TIntList& list) {
    QList<int> values;
    for (std::int32_t value : Values(list)) {
        values.append(value);
    }
    return values;
}

// The decimal texts of values one after another, as a list's line shows them.
template <class Range> QString Concatenated(const Range& values) {
    QString shown;
    for (auto value : values) {
        shown += QString::number(value);
    }
    return shown;
}

// The values from, from + 1, ... one a line, as a paste or a copy as a list takes them.
inline QString NumberLines(int count, int from = 0) {
    QString text;
    for (int i = 0; i < count; ++i) {
        text += QString::number(from + i) + '\n';
    }
    return text;
}

// One of the window's two lists with the controls that belong to it.
struct TListSide {
    QLineEdit* Edit;
    TIntList& List;
    TDisplayLabel* Display;
    QPushButton* Finish;
    QPushButton* Clear;
};

// The side of L1 (which = 1) or of L2 (which = 2).
inline TListSide Side(TForm1& form, int which) {
    if (which == 1) {
        return {form.Edit1, L1, form.Label2, form.Button1, form.Button5};
    }
    return {form.Edit2, L2, form.Label4, form.Button2, form.Button6};
}
