#pragma once

// What the X11 files share of the X server: the application's connection to it, replies freed as
// xcb asks, and atoms by name.
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

// The application's connection to the X server; null when the program does not run on X11.
inline xcb_connection_t* X11Connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Frees what xcb hands over: replies and events.
struct TFree {
    void operator()(void* reply) const { std::free(reply); }
};

// The atom of a name, asked of the server and waited for; XCB_NONE when it does not answer.
inline xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, TFree> atom(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return atom != nullptr ? atom->atom : xcb_atom_t{XCB_NONE};
}
