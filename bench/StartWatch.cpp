// Starts a program and reports, from outside it, the milliseconds from its start until the X
// server maps its first top-level window, and its peak resident memory once it has settled: no
// processor time spent and no new peak for a fifth of a second.
// Output: "<milliseconds> <peak kB>". Needs an X server without a window manager, so that the
// program's own window is a direct child of the root.
#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

double Milliseconds(const timespec& from, const timespec& to) {
    return static_cast<double>(to.tv_sec - from.tv_sec) * 1e3 +
           static_cast<double>(to.tv_nsec - from.tv_nsec) / 1e6;
}

long PeakResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// The processor time the process has spent, in clock ticks, from its /proc stat line; -1 when it
// cannot be read.
long long ProcessorTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return -1;
    }
    // The fields after the command's name, which is in parentheses and may hold blanks: utime and
    // stime are the 12th and 13th of them.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    long long ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i >= 12) {
            ticks += std::stoll(field);
        }
    }
    return ticks;
}

// Waits until the process has settled after showing its window, at most five seconds, and
// returns whether it did.
bool AwaitSettled(pid_t pid) {
    constexpr useconds_t Step = 20000;
    constexpr int StillSteps = 10;
    constexpr int MostSteps = 250;
    long long ticks = ProcessorTicks(pid);
    long peak = PeakResidentKb(pid);
    int still = 0;
    for (int step = 0; step < MostSteps; ++step) {
        usleep(Step);
        const long long nowTicks = ProcessorTicks(pid);
        const long nowPeak = PeakResidentKb(pid);
        still = nowTicks == ticks && nowPeak == peak ? still + 1 : 0;
        if (still >= StillSteps) {
            return true;
        }
        ticks = nowTicks;
        peak = nowPeak;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s program [arguments...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    timespec started{};
    clock_gettime(CLOCK_MONOTONIC, &started);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }

    bool mapped = false;
    timespec shown{};
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (!mapped) {
        while (!mapped && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify) {
                clock_gettime(CLOCK_MONOTONIC, &shown);
                mapped = true;
            }
        }
        if (!mapped && poll(&connection, 1, 10000) <= 0) {
            break;
        }
    }
    int result = 1;
    if (mapped) {
        if (!AwaitSettled(pid)) {
            std::fprintf(stderr, "%s did not settle within 5 s; its peak so far\n", argv[1]);
        }
        std::printf("%.1f %ld\n", Milliseconds(started, shown), PeakResidentKb(pid));
        result = 0;
    } else {
        std::fprintf(stderr, "%s never mapped a window\n", argv[1]);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    return result;
}
