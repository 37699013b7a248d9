// The busy cursor: shown while an intersection or a clear runs over long lists, and only then.
#include "Application.h"
#include "ShownList.h"
#include "Unit1.h"
#include "WindowTestCase.h"
#include "WindowTesting.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Notes the override cursor each time a watched line changes size, which it does in the middle
// of the handler that changes its text.
class CursorWatch : public QObject {
public:
    QList<int> Shapes; // -1: no override cursor
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            Shapes.append(cursor != nullptr ? int(cursor->shape()) : -1);
        }
        return false;
    }
};

} // namespace

class BusyCursorTest : public TWindowTestCase {
    Q_OBJECT

private slots:
    // An intersection or a clear over long lists shows the busy cursor while it runs, and only
    // then; afterwards the cursor is the usual one again.
    void busyWhileLongWorkRuns_data() {
        QTest::addColumn<int>("elements");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("busy");
        QTest::newRow("short lists, intersection") << 3 << "Button4" << false;
        QTest::newRow("short lists, clear") << 3 << "Button5" << false;
        QTest::newRow("long lists, intersection") << 200000 << "Button4" << true;
        QTest::newRow("long lists, clear L1") << 200000 << "Button5" << true;
        QTest::newRow("long lists, clear L2") << 200000 << "Button6" << true;
    }

    void busyWhileLongWorkRuns() {
        QFETCH(int, elements);
        QFETCH(QString, button);
        QFETCH(bool, busy);
        std::vector<std::int32_t> values;
        for (int i = 0; i < elements; ++i) {
            values.push_back(1000000 + i);
        }
        TShownList{L1, form->Label2}.Append(values);
        TShownList{L2, form->Label4}.Append(values);
        QTest::mouseClick(form->Button4, Qt::LeftButton); // a result for the clears to empty

        CursorWatch watch;
        TDisplayLabel* line = button == "Button4"   ? form->Label5
                              : button == "Button5" ? form->Label2
                                                    : form->Label4;
        if (button == "Button4") {
            form->Label5->SetCaption(QString()); // so that the result line changes size
        }
        line->installEventFilter(&watch);
        QTest::mouseClick(form->findChild<QPushButton*>(button), Qt::LeftButton);
        line->removeEventFilter(&watch);
        QVERIFY(!watch.Shapes.isEmpty());
        for (int shape : watch.Shapes) {
            QCOMPARE(shape, busy ? int(Qt::WaitCursor) : -1);
        }
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }
};

TAMREL_WINDOW_TEST_MAIN(BusyCursorTest)

#include "BusyCursorTest.moc"
