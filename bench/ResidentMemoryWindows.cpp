/*
 * Asks Windows for the process's counters on each call and turns their byte counts into KiB.
 */
#include "ResidentMemory.h"

#include <windows.h>

#include <psapi.h>

namespace {

bool Counters(PROCESS_MEMORY_COUNTERS& counters) {
    counters = {};
    // Set after the zeroing above, which would otherwise wipe the size out again.
    counters.cb = sizeof counters;
    return GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) != 0;
}

} // namespace

long ResidentKiB() {
    PROCESS_MEMORY_COUNTERS counters;
    return Counters(counters) ? static_cast<long>(counters.WorkingSetSize / 1024) : -1;
}

long PeakKiB() {
    PROCESS_MEMORY_COUNTERS counters;
    return Counters(counters) ? static_cast<long>(counters.PeakWorkingSetSize / 1024) : -1;
}

bool ResetPeak() {
    return false;
}
