// Windows destroys a window only from the program that made it, and keeps the window's close
// box from a window that a message box holds: nothing to watch.
#include "WindowWatch.h"

void WatchWindow(QWidget*, TWindowWatch) {}
