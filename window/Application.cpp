// The application object: its title, its error box and its start on a display.
#include "Application.h"

#include "AssistiveGate.h"
#include "IntText.h"
#include "Platform.h"
#include "Utf8.h"
#include "WindowTexts.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

TApplication* Application = nullptr;

namespace {

// What Qt said while the application object was being made: held back, so that a start without
// a display ends in one line; said after all once the display is there.
QStringList startupMessages;

void StartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && message.contains(QLatin1String("platform plugin"))) {
        const QString reason = startupMessages.isEmpty() ? message.section(QLatin1Char('.'), 0, 0)
                                                         : startupMessages.front();
        std::fputs(qPrintable(QString::fromUtf16(NoDisplayText).arg(reason.trimmed())), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        std::abort();
    }
    startupMessages.append(qFormatLogMessage(type, context, message));
}

} // namespace

int& TApplication::WatchStartup(int& argc) {
    qInstallMessageHandler(StartupMessage);
    KeepScreenReadersInReach();
    return argc;
}

TApplication::TApplication(int& argc, char** argv) : QApplication(WatchStartup(argc), argv) {
    ApplyPlatformLook(*this);
    TellFocusWhenScreenReaderConnects();
    GuardAssistiveCalls();
    // The display is there: Qt's messages go their usual way again.
    qInstallMessageHandler(nullptr);
    for (const QString& message : std::exchange(startupMessages, {})) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }
    title_ = ApplicationTitle(applicationFilePath());
    // Wayland compositors find the icon and the name through the desktop entry of this name.
    setDesktopFileName(QStringLiteral(TAMREL_APP_ID));
    // The icon is looked up in the icon theme and drawn from SVG, some ten milliseconds that the
    // window need not wait for: it is set once the event loop runs, and the window manager takes
    // it up then.
    QTimer::singleShot(0, this, [] { setWindowIcon(ApplicationIcon()); });
    // The window speaks Russian in every locale, and so do the texts Qt adds to it.
    LoadQtTranslation(QtTranslationDirectory());
    Application = this;
    SetFailureHandler([]() noexcept {
        if (Application != nullptr) {
            Application->HandleException();
        }
    });
}

bool TApplication::LoadQtTranslation(const QString& directory) {
    if (qtTranslation_ != nullptr) {
        removeTranslator(qtTranslation_);
        delete qtTranslation_;
        qtTranslation_ = nullptr;
    }
    auto translation = std::make_unique<QTranslator>(this);
    if (!translation->load(QStringLiteral("qtbase_ru"), directory)) {
        return false;
    }
    qtTranslation_ = translation.release();
    installTranslator(qtTranslation_);
    return true;
}

void TApplication::ShowErrorMessage(const QString& message, const QString& informative,
                                    const QString& details) {
    QMessageBox box(QMessageBox::Critical, title_, ErrorBoxText(message), QMessageBox::Ok,
                    activeWindow());
    // The message quotes what the user typed; it is shown as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    if (!informative.isEmpty()) {
        // Plain text too: the informative text takes the format of the message.
        box.setInformativeText(ErrorBoxText(informative));
    }
    if (!details.isEmpty()) {
        box.setDetailedText(ErrorBoxText(details));
    }
    box.exec();
}

void TApplication::ShowConversionError(const QString& typed, const QString& where) {
    QWidget* window = activeWindow();
    const QScreen* screen = window != nullptr ? window->screen() : primaryScreen();
    // The screen's width less the icon, margins and frame beside the text, and no more than 600
    // pixels: an unbroken text still fits on a small screen, and a text of words takes a few lines.
    const qreal room = std::clamp(screen->availableGeometry().width() - 200.0, 100.0, 600.0);
    const TErrorBoxContent content = ConversionErrorContent(typed, QFontMetricsF(font()), room);
    ShowErrorMessage(content.Text, where, content.Details);
}

void TApplication::HandleException() noexcept {
    try {
        try {
            throw;
        } catch (const TConversionError& error) {
            ShowConversionError(FromUtf8(error.Text()), FromUtf8(error.Where()));
        } catch (const std::bad_alloc&) {
            // What was being done has been dropped, and what it took given back.
            ShowErrorMessage(QString::fromUtf16(OutOfMemoryText));
        } catch (const std::exception& error) {
            const QString message = QString::fromUtf8(error.what());
            ShowErrorMessage(message.isEmpty() ? QString::fromUtf16(UnknownErrorText) : message);
        } catch (...) {
            ShowErrorMessage(QString::fromUtf16(UnknownErrorText));
        }
    } catch (...) {
        // Nothing is left to tell the user with; the program goes on with the state it has.
    }
}

QString ApplicationTitle(const QString& programPath) {
    QString name = QFileInfo(programPath).fileName();
    const qsizetype period = name.indexOf(QLatin1Char('.'));
    if (period >= 0) {
        name.truncate(period);
    }
    if (name.size() > 1) {
        name = name.left(1) + name.mid(1).toLower();
    }
    return name;
}
