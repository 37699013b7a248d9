#pragma once

#include "WindowTexts.h"

#include <QDeadlineTimer>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

class QApplication;

// What Tamrel does differently on Windows and on the other systems, in one place: the Windows
// answers are in PlatformWindows.cpp, the others in PlatformUnix.cpp, and no other file asks
// which system it runs on.

// The faces the window is drawn in, the first one there taken: the window's layout was drawn for
// "MS Sans Serif" at 11 pixels, which is a bitmap face Qt cannot draw.
QStringList DesignFamilies();

// Sets the application's style and the face of its dialogs where the system's defaults would
// not suit the window's layout.
void ApplyPlatformLook(QApplication& application);

// Where Qt's own translations are.
QString QtTranslationDirectory();

// Makes sure a screen reader hears where the focus is when the program's bridge to it turns on
// only after the window has been activated: the window's activation and its focus, told before,
// were lost, and its user would hear nothing until a key moved the focus.
void TellFocusWhenScreenReaderConnects();

// The program's icon.
QIcon ApplicationIcon();

// Shows a text the command line asked for, or a complaint about it, where a user who started the
// program that way sees it: on its output or error stream, or in a message box on Windows,
// where the program has no console.
void ShowCommandLineText(const QString& text, bool error);

// Whether the clipboard may hold text, told without asking the program that holds it, which may
// take long to answer or never answer at all: false only when the clipboard is known to hold no
// text.
bool ClipboardMayHoldText();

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
    // Throws TClipboardError once the holder has gone silent for as long as Qt would wait for it.
    virtual bool Wait(const QDeadlineTimer& deadline) = 0;
    // What came, once Wait has returned true.
    virtual TClipboardText Take() = 0;
};

// Starts a read of the clipboard's text. On X11, from another program, it is read from the X
// server beside Qt, a part at a time; elsewhere, and from the program itself, at once, as Qt reads
// it.
std::unique_ptr<TClipboardRead> StartClipboardRead();

// A read that is over when it starts: what it found, or, with nothing given, the clipboard's
// text as Qt reads it, at once.
std::unique_ptr<TClipboardRead> ClipboardReadAtOnce();
std::unique_ptr<TClipboardRead> ClipboardReadAtOnce(TClipboardText found);

// The clipboard's text could not be had; the message says so to the user, in UTF-8.
class TClipboardError : public std::runtime_error {
public:
    TClipboardError() : std::runtime_error(QString::fromUtf16(ClipboardSilentText).toStdString()) {}
};
