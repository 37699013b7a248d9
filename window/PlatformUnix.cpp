#include "Platform.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QStandardPaths>

#include <cstdio>

QStringList DesignFamilies() {
    // Liberation Sans shares Arial's metrics, close to those of MS Sans Serif, and has Cyrillic
    // glyphs: every caption fits its control at the same pixel size.
    return {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")};
}

void ApplyPlatformLook(QApplication&) {
    // The desktop's own style and faces.
}

QString QtTranslationDirectory() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QIcon ApplicationIcon() {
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
}

void ShowCommandLineText(const QString& text, bool error) {
    std::FILE* stream = error ? stderr : stdout;
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}
