#pragma once

// Calls from assistive tools that Qt's bridge to them would answer on its own, past the window's
// rules: on Linux a screen reader's paste into an entry box (AT-SPI's PasteText), which the
// bridge answers by reading the clipboard from its holder in one call, with the window held for
// as long as the holder takes. The gate takes such calls first and hands them to the window's
// own commands; everything else goes to the bridge as before. Installed once the bridge is on.
void GuardAssistiveCalls();
