#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

class QApplication;

// What Tamrel does differently on Windows and on the other systems: the Windows answers are in
// PlatformWindows.cpp, the others in PlatformUnix.cpp. Reading the clipboard, which differs too,
// has a header of its own (ClipboardRead.h).

// The faces the window is drawn in, the first one there taken: the window's layout was drawn for
// "MS Sans Serif" at 11 pixels, which is a bitmap face Qt cannot draw.
QStringList DesignFamilies();

// Sets the application's style and the face of its dialogs where the system's defaults would
// not suit the window's layout.
void ApplyPlatformLook(QApplication& application);

// Where Qt's own translations are.
QString QtTranslationDirectory();

// Keeps the program within a screen reader's reach whenever one starts, before the program or
// after it: on Linux Qt's bridge to it is on wherever the accessibility bus runs, as the desktop's
// own toolkits are, and does not wait for the bus to say that a screen reader runs, which it would
// ask only once, at the start. Called before the application object is made.
void KeepScreenReadersInReach();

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
