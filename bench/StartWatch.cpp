// Starts a program and reports, from outside it, the milliseconds from its start until the X
// server maps its first top-level window, and its peak resident memory half a second later.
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
        usleep(500000);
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
