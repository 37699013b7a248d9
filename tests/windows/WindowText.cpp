// What Windows shows, as text, for the tests that work Windows programs under Wine: each visible
// top-level window, its title on a line of its own, then each of its visible controls indented,
// with its class and its text ("  Button: &Next >"). Wine draws a window's controls inside one X
// window, where X sees none of them; this names them, so that a test can wait for a page, a
// button or a message to be shown. With a title given, only windows of that title are listed.
// Usage: window-text.exe [TITLE]   (UTF-8 on its output)
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

std::wstring TextOf(HWND window) {
    // WM_GETTEXT reads the text of a window of another process too, edit controls included.
    const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied =
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// One line a line of the text, so that a control's text of many lines stays under its control.
void PrintIndented(const std::string& prefix, const std::string& text) {
    std::string line;
    for (const char c : text) {
        if (c == '\r') {
            continue;
        }
        if (c == '\n') {
            std::printf("%s%s\n", prefix.c_str(), line.c_str());
            line.clear();
        } else {
            line += c;
        }
    }
    std::printf("%s%s\n", prefix.c_str(), line.c_str());
}

BOOL CALLBACK PrintControl(HWND control, LPARAM) {
    if (IsWindowVisible(control)) {
        PrintIndented("  " + Utf8(ClassOf(control)) + ": ", Utf8(TextOf(control)));
    }
    return TRUE;
}

BOOL CALLBACK PrintWindow(HWND window, LPARAM title) {
    if (!IsWindowVisible(window)) {
        return TRUE;
    }
    const std::wstring text = TextOf(window);
    if (title != 0 && text != reinterpret_cast<const wchar_t*>(title)) {
        return TRUE;
    }
    std::printf("%s\n", Utf8(text).c_str());
    EnumChildWindows(window, PrintControl, 0);
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const wchar_t* title = argc > 1 ? argv[1] : nullptr;
    EnumWindows(PrintWindow, reinterpret_cast<LPARAM>(title));
    std::fflush(stdout);
    return 0;
}
