#pragma once

#include "WindowTexts.h"

#include <QIcon>
#include <QString>
#include <QStringList>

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

// The clipboard's text; empty when it holds none. Throws TClipboardError when the program that
// holds the clipboard did not hand its text over before Qt gave up waiting for it.
QString ReadClipboardText();

// The clipboard's text could not be had; the message says so to the user, in UTF-8.
class TClipboardError : public std::runtime_error {
public:
    TClipboardError() : std::runtime_error(QString::fromUtf16(ClipboardSilentText).toStdString()) {}
};
