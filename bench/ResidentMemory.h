// The process's memory as the system counts it, for the benchmarks' memory figures: resident
// memory on Linux (/proc/self/status), the working set on Windows. In KiB, or -1 where the system
// does not tell it.
#pragma once

long ResidentKiB();

// The peak since the start, or since the last ResetPeak where that could restart it.
long PeakKiB();

// Starts the peak again from the memory now; false where the system keeps one peak for the
// process's whole life (Windows), and PeakKiB is then not the peak of what follows.
bool ResetPeak();
