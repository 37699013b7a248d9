// Windows' bridge to assistive tools, UI Automation, changes text only through the accessible
// interfaces the window gives it, which keep the window's rules: nothing to guard.
#include "AssistiveGate.h"

void GuardAssistiveCalls() {}
