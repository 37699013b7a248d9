#pragma once

// Reading the text of the clipboard, or of the selection that a middle click pastes, from
// whichever program holds it. On X11 another program's text is read from the X server beside Qt,
// a part at a time while the window goes on (ClipboardReadX11.cpp); elsewhere Qt reads it at once
// (ClipboardRead.cpp), and the program's own copy is read back a part at a time
// (ClipboardOwnCopy.cpp).

#include "ClipboardText.h"

#include <QByteArray>

#include <cstdint>
#include <memory>

enum class TSelection {
    Clipboard, // what a copy put there
    Primary,   // what was last selected, on X11
};

// Whether the clipboard may hold text, told without asking the program that holds it, which may
// take long to answer or never answer at all: false only when the clipboard is known to hold no
// text.
bool ClipboardMayHoldText(TSelection which = TSelection::Clipboard);

// The most bytes a text from another program may take: an eighth of the machine's memory, past
// which a transfer is refused. Tests set it lower, to meet it without filling the memory.
std::uint64_t ClipboardTextCeiling();
void SetClipboardTextCeiling(std::uint64_t bytes);

// Starts a read of the clipboard's text.
std::unique_ptr<TClipboardRead> StartClipboardRead(TSelection which = TSelection::Clipboard);

// A read that is over when it starts: what it found, or, with nothing given, the text as Qt
// reads it, at once.
std::unique_ptr<TClipboardRead> ClipboardReadAtOnce(TSelection which);
std::unique_ptr<TClipboardRead> ClipboardReadAtOnce(TClipboardText found);

// Puts a copy's text, UTF-8, on the clipboard; ascii says that it is all ASCII, so that programs
// that ask for ISO 8859-1 can have it as it is. The program's own paste of it, later, reads it a
// part at a time as it reads another program's; on X11 other programs are handed it a part at a
// time too, while the window goes on (ClipboardCopyX11.cpp), and its memory goes back as soon as
// another program takes the clipboard.
void PutCopyOnClipboard(QByteArray text, bool ascii);
