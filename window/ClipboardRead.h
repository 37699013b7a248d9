#pragma once

// Reading the text of the clipboard, or of the selection that a middle click pastes, from
// whichever program holds it. On X11 another program's text is read from the X server beside Qt,
// a part at a time while the window goes on (ClipboardReadX11.cpp); elsewhere, and from the
// program itself, Qt reads it at once (ClipboardReadQt.cpp).

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <cstdint>
#include <memory>
#include <stdexcept>

enum class TSelection {
    Clipboard, // what a copy put there
    Primary,   // what was last selected, on X11
};

// Whether the clipboard may hold text, told without asking the program that holds it, which may
// take long to answer or never answer at all: false only when the clipboard is known to hold no
// text.
bool ClipboardMayHoldText(TSelection which = TSelection::Clipboard);

// What a read of the clipboard found: whether it offered text at all, and the text.
struct TClipboardText {
    bool Offered = false;
    QString Text;
};

// A read of the clipboard's text that leaves the event loop to the window while the program that
// holds the clipboard hands its text over, which may take long, or never come: a paste waits on
// it a slice at a time, and can be cancelled, and the window closed, meanwhile.
class TClipboardRead {
public:
    TClipboardRead() = default;
    TClipboardRead(const TClipboardRead&) = delete;
    TClipboardRead& operator=(const TClipboardRead&) = delete;
    virtual ~TClipboardRead() = default;

    // Waits for the text until it has all come, then returns true, or until deadline has passed.
    // Throws TClipboardError when the text cannot be had whole: the holder went silent for as
    // long as Qt would wait for it, or handed over a text that is not whole, not what it said it
    // was, or longer than memory allows.
    virtual bool Wait(const QDeadlineTimer& deadline) = 0;
    // What came, once Wait has returned true.
    virtual TClipboardText Take() = 0;
};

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

// The clipboard's text could not be had whole; the message says why, in UTF-8.
class TClipboardError : public std::runtime_error {
public:
    explicit TClipboardError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Why a transfer's text was refused, as the error box says it. ceiling: the most bytes a text
// may take, which a text too long is told.
enum class TClipboardRefusal { NotHandedOver, Incomplete, Changed, TooLong, NotText };
QString ClipboardRefusalText(TClipboardRefusal why, std::uint64_t ceiling = 0);
// The bytes of a text were not what its type said: cut off in a character (cut), in a form this
// program does not read (unsupported), or else not of the encoding named; at is the byte's
// place from 1, of length bytes.
QString ClipboardEncodingText(const char* encoding, bool cut, bool unsupported, std::uint64_t at,
                              std::uint64_t length);
