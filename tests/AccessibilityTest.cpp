// What a screen reader is told while the window is used: the display lines' changes arrive as
// text changes, and the window and its focus once the bridge turns on. Qt sends accessibility
// events only while its AT-SPI bridge is active, so this runs on X11 inside a session with the
// accessibility bus (tests/desktop/a11y-session.sh).
#include "Announcer.h"
#include "Application.h"
#include "ErrorBoxWatcher.h"
#include "Unit1.h"
#include "WindowTestCase.h"
#include "WindowTesting.h"

#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

QStringList sentEvents;

// Keeps the text changes of the three display labels and the announcements, each of them a new
// name and then the notification shown, in the order they were sent.
void RecordEvent(QAccessibleEvent* event) {
    QObject* object = event->object();
    if (object != nullptr && event->type() == QAccessible::NameChanged &&
        qobject_cast<TAnnouncer*>(object) != nullptr) {
        sentEvents.append(
            QString("renamed '%1'").arg(event->accessibleInterface()->text(QAccessible::Name)));
        return;
    }
    if (object != nullptr && event->type() == QAccessible::ObjectShow &&
        qobject_cast<TAnnouncer*>(object) != nullptr) {
        QAccessibleInterface* shown = event->accessibleInterface();
        sentEvents.append(
            QString("announce %1 '%2'")
                .arg(shown->role() == QAccessible::Notification ? "notification" : "other")
                .arg(shown->text(QAccessible::Name)));
        return;
    }
    if (object == nullptr || !object->objectName().startsWith("Label")) {
        return;
    }
    if (event->type() == QAccessible::TextInserted) {
        const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        sentEvents.append(QString("%1 insert %2 '%3'")
                              .arg(object->objectName())
                              .arg(inserted->changePosition())
                              .arg(inserted->textInserted()));
    } else if (event->type() == QAccessible::TextUpdated) {
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        sentEvents.append(
            QString("%1 update '%2' -> '%3'")
                .arg(object->objectName(), updated->textRemoved(), updated->textInserted()));
    } else if (event->type() == QAccessible::TextRemoved) {
        sentEvents.append(object->objectName() + " remove");
    }
}

// Keeps the windows told active and the controls told focused, by name.
void RecordActivation(QAccessibleEvent* event) {
    QObject* object = event->object();
    if (object == nullptr) {
        return;
    }
    if (event->type() == QAccessible::StateChanged &&
        static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().active) {
        sentEvents.append(object->objectName() + " active");
    } else if (event->type() == QAccessible::Focus) {
        sentEvents.append(object->objectName() + " focus");
    }
}

} // namespace

class AccessibilityTest : public TWindowTestCase {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The bridge turns itself on once it has found the accessibility bus.
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 15000);
    }

    // A screen reader follows the lines as text changes, without the focus going to them.
    void displayChangesAreSentAsTextChanges_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("events");
        const QString was = QStringLiteral("Список L: 2");
        const auto announced = [](const QString& text) {
            return QStringList{QString("renamed '%1'").arg(text),
                               QString("announce notification '%1'").arg(text)};
        };
        QTest::newRow("enter in L1") << "enter1" << QStringList{"Label2 insert 2 '34'"};
        QTest::newRow("enter in L2") << "enter2" << QStringList{"Label4 insert 1 '1'"};
        QTest::newRow("intersect anew")
            << "enter2 intersect"
            << QStringList{"Label4 insert 1 '1'", "Label5 update '" + was + "' -> '" +
                                                      QStringLiteral("Список L: 12") + "'"} +
                   announced(QStringLiteral("Список L: 12"));
        // The result is spoken on every press, the same one again too, whatever pressed it.
        QTest::newRow("same result again") << "intersect" << announced(was);
        QTest::newRow("space") << "space" << announced(was);
        QTest::newRow("return") << "return" << announced(was);
        QTest::newRow("twice") << "space intersect" << announced(was) + announced(was);
        QTest::newRow("nothing common")
            << "clear2 intersect"
            << QStringList{"Label4 update '2' -> ''", "Label5 update '" + was + "' -> ''",
                           "Label5 update '' -> '" + QStringLiteral("Нет повторений!") + "'"} +
                   announced(QStringLiteral("Нет повторений!"));
        // After a paste, how many numbers it entered.
        QTest::newRow("paste") << "paste"
                               << QStringList{"Label2 update '12' -> '12789'"} +
                                      announced(QStringLiteral("Вставлено элементов: 3"));
        QTest::newRow("clear L1") << "clear1"
                                  << QStringList{"Label2 update '12' -> ''",
                                                 "Label5 update '" + was + "' -> ''"};
        QTest::newRow("finish") << "finish" << QStringList{};
        QTest::newRow("typing error") << "error" << QStringList{};
        QTest::newRow("focus moves") << "tab tab" << QStringList{};
    }

    void displayChangesAreSentAsTextChanges() {
        QFETCH(QString, action);
        QFETCH(QStringList, events);
        Enter(form->Edit1, "1");
        Enter(form->Edit1, "2");
        Enter(form->Edit2, "2");
        QTest::mouseClick(form->Button4, Qt::LeftButton);

        sentEvents.clear();
        const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(RecordEvent);
        ErrorBoxWatcher boxes;
        for (const QString& step : action.split(' ')) {
            if (step == "enter1") {
                Enter(form->Edit1, "34");
            } else if (step == "enter2") {
                Enter(form->Edit2, "1");
            } else if (step == "intersect") {
                QTest::mouseClick(form->Button4, Qt::LeftButton);
            } else if (step == "space") {
                form->Button4->setFocus();
                QTest::keyClick(form->Button4, Qt::Key_Space);
            } else if (step == "return") {
                form->Button4->setFocus();
                QTest::keyClick(form->Button4, Qt::Key_Return);
            } else if (step == "tab") {
                QWidget* focused = QApplication::focusWidget();
                QTest::keyClick(focused != nullptr ? focused : form->Button4, Qt::Key_Tab);
            } else if (step == "clear1") {
                QTest::mouseClick(form->Button5, Qt::LeftButton);
            } else if (step == "clear2") {
                QTest::mouseClick(form->Button6, Qt::LeftButton);
            } else if (step == "finish") {
                QTest::mouseClick(form->Button1, Qt::LeftButton);
            } else if (step == "error") {
                Enter(form->Edit1, "x");
            } else if (step == "paste") {
                QGuiApplication::clipboard()->setText("7 8 9");
                form->Edit1PasteAsList();
                QVERIFY(FinishWork(*form));
            }
        }
        QAccessible::installUpdateHandler(before);
        QCOMPARE(sentEvents.join(" / "), events.join(" / "));
    }

    // A busy machine may activate the window before the bridge to the screen reader is on; the
    // window's activation and its focus were told to nobody then, and are told once it is.
    void bridgeTurnedOnLateHearsWindowAndFocus_data() {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("turnedOn");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("in a box") << "Edit1" << true << QStringList{"Form1 active", "Edit1 focus"};
        QTest::newRow("on a button")
            << "Button4" << true << QStringList{"Form1 active", "Button4 focus"};
        QTest::newRow("turned off") << "Edit1" << false << QStringList{};
    }

    void bridgeTurnedOnLateHearsWindowAndFocus() {
        QFETCH(QString, focused);
        QFETCH(bool, turnedOn);
        QFETCH(QStringList, events);
        QVERIFY(Activate(form.get()));
        QWidget* control = form->findChild<QWidget*>(focused);
        QVERIFY(control != nullptr);
        control->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), control);

        sentEvents.clear();
        const QAccessible::UpdateHandler before =
            QAccessible::installUpdateHandler(RecordActivation);
        // What the bridge tells the rest of the program as it turns on or off.
        QAccessible::setActive(turnedOn);
        // Whatever answers it from the event loop has run by the time this does.
        bool looped = false;
        QTimer::singleShot(0, [&looped] { looped = true; });
        QTRY_VERIFY(looped);
        QAccessible::installUpdateHandler(before);
        QCOMPARE(sentEvents.join(" / "), events.join(" / "));
    }
};

TAMREL_WINDOW_TEST_MAIN(AccessibilityTest)

#include "AccessibilityTest.moc"
