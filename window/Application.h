#pragma once

#include "ErrorBoxText.h"
#include "Guard.h"

#include <QApplication>
#include <QString>
#include <QTranslator>

#include <exception>
#include <utility>

// The application object: Qt's application plus the title and the error box that every
// event handler's failures end up in.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    const QString& Title() const { return title_; }

    // Shows a modal error box for the message and returns once the user has closed it. The
    // informative text, when there is one, stands under the message; details are there to be
    // shown and copied on request. Each ends in a period by the rule of ErrorBoxText.
    void ShowErrorMessage(const QString& message, const QString& informative = QString(),
                          const QString& details = QString());

    // The error box for a text that did not convert; where, when given, says where the text
    // stood, under the message.
    void ShowConversionError(const QString& typed, const QString& where = QString());

    // Reports the exception that is currently being handled, in the error box; called from a
    // catch block, and by Guard for every handler's failure.
    void HandleException() noexcept;

    // Puts Qt's own texts (menus of the edit boxes, standard buttons) into Russian, like the
    // rest of the window, from Qt's translation in directory. Returns false, leaving them in
    // English, when the translation is not there.
    bool LoadQtTranslation(const QString& directory);

private:
    // Watches Qt's messages while Qt's application connects to the display: when there is none
    // to connect to, Qt would abort with a page about its plugins. The program instead says so in
    // one line and ends with status 1. Called before Qt's application is made; hands argc on.
    static int& WatchStartup(int& argc);

    QString title_;
    QTranslator* qtTranslation_ = nullptr;
};

// The application object once it exists; null before.
extern TApplication* Application;

// The title derived from the program file: its name without directory and without everything
// from the first period on, every character after the first in lower case.
QString ApplicationTitle(const QString& programPath);
