// The intersection's figures timed by hand (IntersectionTimings.cpp).
#pragma once

#include <string>

// Runs the mode named by the only argument (--ratio, --small, --large, --phases, or
// --first-run=CASE, which --large and FirstRunMedian start in processes of their own) and returns
// its status; -1 when the arguments name none of them.
int RunTimings(int argc, char** argv);

// The phase table: runs on each distribution at 1,000,000 elements per list.
void PrintPhases(int runs = 7);

// Every run and a fresh process's first run at 10^6 and 10^7 elements per list, each against the
// limit measured the same way. program: this program, started again for the first runs.
void PrintLargeRuns(const char* program);

// The median over processes of program's first run of a case (FirstRun's names).
double FirstRunMedian(const char* program, const std::string& name, int processes);
