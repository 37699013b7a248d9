#include "Application.h"

#include "IntText.h"
#include "Utf8.h"

#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

TApplication* Application = nullptr;

namespace {

constexpr char16_t LeftToRightMark = 0x200E;
constexpr char16_t FirstStrongIsolate = 0x2068;
constexpr char16_t PopDirectionalIsolate = 0x2069;

// Whether a text could turn the reading order of the line it stands in: it holds right-to-left
// letters or digits, or direction controls of its own.
bool TurnsReadingOrder(const QString& text) {
    for (char32_t c : text.toUcs4()) {
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return true;
        default:
            break;
        }
    }
    return false;
}

// What Qt said while the application object was being made: held back, so that a start without
// a display ends in one line; said after all once the display is there.
QStringList startupMessages;

void StartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && message.contains(QLatin1String("platform plugin"))) {
        const QString reason = startupMessages.isEmpty() ? message.section(QLatin1Char('.'), 0, 0)
                                                         : startupMessages.front();
        std::fprintf(stderr, "tamrel: no display: %s\n", qPrintable(reason.trimmed()));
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
    return argc;
}

TErrorBoxContent ConversionErrorContent(const QString& typed, const QFontMetricsF& metrics,
                                        qreal room) {
    const bool isolate = TurnsReadingOrder(typed);
    const auto message = [isolate](const QString& quoted) {
        // The mark starts the line left to right; the isolate keeps the quoted text's own order
        // inside it, and ends whatever direction controls the text left open.
        const TUtf8 shown(
            isolate ? QChar(FirstStrongIsolate) + quoted + QChar(PopDirectionalIsolate) : quoted);
        const QString text = FromUtf8(InvalidIntegerMessage(shown.View()));
        return isolate ? QChar(LeftToRightMark) + text : text;
    };
    if (metrics.horizontalAdvance(typed) <= room) {
        return {message(typed), QString()};
    }
    return {message(metrics.elidedText(typed, Qt::ElideMiddle, room)), message(typed)};
}

TApplication::TApplication(int& argc, char** argv) : QApplication(WatchStartup(argc), argv) {
#ifdef Q_OS_WIN
    // The original ran with the classic controls of its time (a program without a theme
    // manifest): the themed style's wider button margins would clip captions drawn for them.
    if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"))) {
        setStyle(classic);
    }
    // Texts outside the window (the error box, the progress dialog) in the system's dialog face;
    // where that is only a name for a face that is not there, as under Wine, in a sans face.
    QFont dialogs = font();
    dialogs.setFamilies({dialogs.family(), QStringLiteral("Tahoma"),
                         QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    setFont(dialogs);
#endif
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

void TApplication::ShowErrorMessage(const QString& message, const QString& details) {
    QMessageBox box(QMessageBox::Critical, title_, ErrorBoxText(message), QMessageBox::Ok,
                    activeWindow());
    // The message quotes what the user typed; it is shown as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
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
    QString details = content.Details;
    if (!where.isEmpty()) {
        details = details.isEmpty() ? where : ErrorBoxText(where) + QLatin1Char('\n') + details;
    }
    ShowErrorMessage(content.Text, details);
}

void TApplication::HandleException() noexcept {
    try {
        try {
            throw;
        } catch (const TConversionError& error) {
            ShowConversionError(FromUtf8(error.Text()));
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

QString QtTranslationDirectory() {
#ifdef Q_OS_WIN
    return QStringLiteral(":/translations");
#else
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
}

QIcon ApplicationIcon() {
#ifdef Q_OS_WIN
    // Drawn from the raster copy: the Windows build has no SVG icon engine.
    return QIcon(QStringLiteral(":/icons/" TAMREL_APP_ID ".png"));
#else
    // The icon theme's when the program is installed, so that a theme may restyle it; the copy
    // built into the program otherwise, so that a build run from its tree shows it too. The
    // installed file is looked for first: the theme machinery reads the theme's whole index, half
    // a megabyte that a program run from its tree would spend for nothing.
    const QString installed =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                               QStringLiteral("icons/hicolor/scalable/apps/" TAMREL_APP_ID ".svg"));
    if (!installed.isEmpty()) {
        const QIcon themed = QIcon::fromTheme(QStringLiteral(TAMREL_APP_ID));
        return themed.isNull() ? QIcon(installed) : themed;
    }
    return QIcon(QStringLiteral(":/icons/" TAMREL_APP_ID ".svg"));
#endif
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

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
        return message + QLatin1Char('.');
    }
    return message;
}
