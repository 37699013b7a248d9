#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the command line asks of the program: the window, which takes no arguments, or a text in
// its place. The program's version is the project's.
struct TCommandLineAnswer {
    enum TKind { OpenWindow, Help, Version, Unknown };
    TKind Kind = OpenWindow;
    // What to show instead of the window; for an argument the program does not take, the
    // complaint naming it.
    QString Text;
};

// Reads the arguments that follow the program's name.
TCommandLineAnswer ReadCommandLine(const QStringList& arguments);

// Answers the command line as the program starts, before there is a window or a display: shows
// the help or the version and gives status 0, or complains about an argument and gives status 2;
// gives nothing when the window is to open.
std::optional<int> AnswerCommandLine(int argc, char** argv);
