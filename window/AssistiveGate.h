#pragma once

#include <functional>

class QWidget;

// Calls from assistive tools that Qt's bridge to them would answer on its own, past the window's
// rules. On Linux the gate takes them first, on the accessibility bus, and hands every other call
// to the bridge as before:
// - a screen reader's paste into an entry box (AT-SPI's PasteText), which the bridge answers by
//   reading the clipboard from its holder in one call, with the window held for as long as the
//   holder takes, goes to the window's own paste;
// - whatever changes something, in a window that takes no commands now (long work runs, or a
//   message box is up), is refused and its user told why, as a press or a key is: a copy or a cut
//   onto the clipboard, an edit, the cursor or the selection moved, the focus taken;
// - a menu item pressed is chosen as a key would choose it, closing its menu; a disabled one,
//   while the window takes no commands, is refused with the word why.
// Installed once the bridge is on.
void GuardAssistiveCalls();

// The rule of a window for the gate: whether it takes commands now, and how a refusal is told.
struct TAssistiveRule {
    std::function<bool()> CommandsOpen;
    std::function<void()> Refused;
};
void SetAssistiveRule(QWidget* window, TAssistiveRule rule);

// Tells assistive tools that a window's busy state has changed, which Qt's bridge does not send.
void TellBusy(QWidget* window, bool busy);
