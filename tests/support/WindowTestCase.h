#pragma once

#include "Application.h"
#include "Unit1.h"

#include <QObject>
#include <QTest>

#include <memory>

// The base of the window's test objects: every test function gets a fresh window, shown and
// waited for, and active too when the test object asks for it (menus and the clipboard want an
// active window); the window is gone after the test function.
class TWindowTestCase : public QObject {
    Q_OBJECT

public:
    explicit TWindowTestCase(bool active = false) : active_(active) {}

protected:
    std::unique_ptr<TForm1> form;

    // A new window in place of the current one, as every test function starts with.
    void OpenWindow();

private:
    bool active_;

protected slots:
    void init() { OpenWindow(); }
    void cleanup() { form.reset(); }
};

// The main of a window test: the program's own application object, then the test object's run.
#define TAMREL_WINDOW_TEST_MAIN(TestObject)                                                        \
    int main(int argc, char** argv) {                                                              \
        TApplication app(argc, argv);                                                              \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
