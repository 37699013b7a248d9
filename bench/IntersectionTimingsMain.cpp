// The intersection's figures timed by hand, where Google Benchmark is not at hand (the Windows
// build). Usage: intersection_timings --ratio|--small|--large|--phases
#include "IntersectionTimings.h"

#include <cstdio>

int main(int argc, char** argv) {
    const int status = RunTimings(argc, argv);
    if (status < 0) {
        std::fprintf(stderr, "usage: intersection_timings --ratio|--small|--large|--phases\n");
        return 2;
    }
    return status;
}
