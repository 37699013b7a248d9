// A fresh window for every test function.
#include "WindowTestCase.h"

#include "WindowTesting.h"

void TWindowTestCase::OpenWindow() {
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    if (active_) {
        QVERIFY(Activate(form.get()));
    }
}
