// Windows' bridge to assistive tools, UI Automation, changes text only through the accessible
// interfaces the window gives it, which keep the window's rules: nothing to guard. It tells a
// change of the busy state from the state itself.
#include "AssistiveGate.h"

void GuardAssistiveCalls() {}
void SetAssistiveRule(QWidget*, TAssistiveRule) {}
void TellBusy(QWidget*, bool) {}
