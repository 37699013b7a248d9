#include "Application.h"
#include "ErrorBoxWatcher.h"
#include "Unit1.h"
#include "WindowTesting.h"

#include <QAccessible>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

class WindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TForm1> form;

private slots:
    void init() {
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup() { form.reset(); }

    void windowItself() {
        QCOMPARE(form->windowTitle(), QString("Tamrel"));
        QCOMPARE(form->pos(), QPoint(192, 114));
        const QMargins frame = form->windowHandle()->frameMargins();
        QCOMPARE(form->size(), ClientSizeFor(frame));
        if (!frame.isNull()) {
            QCOMPARE(form->frameGeometry().size(), QSize(421, 322));
        }
        QCOMPARE(form->palette().color(QPalette::Window), form->palette().color(QPalette::Button));
        QCOMPARE(form->font().pixelSize(), 11);
        QVERIFY(!form->font().bold());
        QCOMPARE(form->font().families().value(0), QString("MS Sans Serif"));
    }

    void clientSizeMakesTheOuterSize_data() {
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QSize>("client");
        QTest::newRow("unknown frame") << QMargins() << QSize(413, 295);
        QTest::newRow("original frame") << QMargins(4, 23, 4, 4) << QSize(413, 295);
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
        if (auto* label = qobject_cast<QLabel*>(control)) {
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
        const QFontInfo face(form->Button1->font());
        QCOMPARE(face.family(), QString("Liberation Sans"));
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
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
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
        form->Label5->setText("kept");
        QTest::keyClicks(form->Edit1, "abc");
        QTest::keyClick(form->Edit1, Qt::Key_Return);
        QCOMPARE(boxes.Seen, 1);
        QCOMPARE(boxes.Text, QString("'abc' is not a valid integer value."));
        QCOMPARE(boxes.Title, Application->Title());
        QCOMPARE(boxes.Icon, QMessageBox::Critical);
        QVERIFY(boxes.OkIsTheButton);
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
        // An empty display is announced by the frame of its list.
        row("start", "Label2", l1);
        row("start", "Label4", l2);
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

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowTest.moc"
