#include "WindowTestCase.h"

void TWindowTestCase::OpenWindow() {
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}
