// Holds a file open the way an editor or a virus scanner may, sharing nothing, for the tests that
// check what the installer does about it. Writes "held" on its output once the file is held, and
// holds it until it is ended from outside (the end of its input would not do: every Wine program
// started meanwhile, the Wine server among them, inherits the other end). Ends with 1 when the
// file cannot be opened.
// Usage: hold-file.exe PATH
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: hold-file.exe PATH\n", stderr);
        return 2;
    }
    const HANDLE file = CreateFileW(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "hold-file: cannot open the file (error %lu)\n", GetLastError());
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    Sleep(INFINITE);
    CloseHandle(file);
    return 0;
}
