// What Tamrel does on Windows.
#include "Platform.h"

#include "WindowTexts.h"

#include <QApplication>
#include <QFont>
#include <QStyle>
#include <QStyleFactory>

#include <windows.h>

QStringList DesignFamilies() {
    // Microsoft Sans Serif is the outline twin of MS Sans Serif, with the same metrics and
    // Cyrillic glyphs, and Tahoma stands beside it. Wine has neither: Liberation Sans shares
    // Arial's metrics and has Cyrillic glyphs.
    return {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma"),
            QStringLiteral("Liberation Sans")};
}

void ApplyPlatformLook(QApplication& application) {
    // Classic controls: the themed style's wider button margins would clip the captions, which
    // were laid out for them.
    if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"))) {
        QApplication::setStyle(classic);
    }
    // Texts outside the window (the error box, the progress window) in the system's dialog face;
    // where that is only a name for a face that is not there, as under Wine, in a sans face.
    QFont dialogs = QApplication::font();
    dialogs.setFamilies({dialogs.family(), QStringLiteral("Tahoma"),
                         QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    application.setFont(dialogs);
}

QString QtTranslationDirectory() {
    // Windows has no system copy: the program carries its own.
    return QStringLiteral(":/translations");
}

void KeepScreenReadersInReach() {
    // UI Automation asks the window for its objects whenever a screen reader starts.
}

void TellFocusWhenScreenReaderConnects() {
    // Qt's bridge to UI Automation turns on when a screen reader first asks the window for its
    // objects: the reader is there by then, and asks for the focus itself.
}

QIcon ApplicationIcon() {
    // Drawn from the raster copy: the Windows build has no SVG icon engine.
    return QIcon(QStringLiteral(":/icons/" TAMREL_APP_ID ".png"));
}

void ShowCommandLineText(const QString& text, bool error) {
    const UINT icon =
        error ? static_cast<UINT>(MB_ICONERROR) : static_cast<UINT>(MB_ICONINFORMATION);
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.utf16()),
                reinterpret_cast<const wchar_t*>(CommandLineTitle), MB_OK | icon);
}
