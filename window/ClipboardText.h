#pragma once

// What a read of the clipboard hands over, and why it refuses a text: shared by every way of
// reading it, the program's own copy read back among them.

#include <QDeadlineTimer>
#include <QString>

#include <cstdint>
#include <stdexcept>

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
