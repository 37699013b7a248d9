#pragma once

#include <functional>

class QWidget;

// What the window system does to the main window that Qt does not pass on: the window destroyed
// from outside (by a desktop tool, or a compositor that went away), after which Qt would go on
// without a window for ever; and a close asked for while a message box holds the window, which
// Qt drops without a word. Gone is told once the window is gone, CloseRefused each time such a
// close is dropped. On X11; elsewhere nothing is watched.
struct TWindowWatch {
    std::function<void()> Gone;
    std::function<void()> CloseRefused;
    // Whether a message box holds the window now.
    std::function<bool()> Blocked;
};
void WatchWindow(QWidget* window, TWindowWatch watch);
