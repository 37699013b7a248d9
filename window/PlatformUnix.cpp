// What Tamrel does on Linux and the other Unix systems.
#include "Platform.h"

#include "Guard.h"

#include <QAccessible>
#include <QApplication>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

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

void KeepScreenReadersInReach() {
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
}

void TellFocusWhenScreenReaderConnects() {
    // Qt asks the accessibility bus for its address without waiting and turns the bridge on once
    // the answer comes. On a busy machine the window manager may activate the window first: the
    // bridge was off when the window and its focus were told, and they were told to nobody.
    class TFocusTeller : public QAccessible::ActivationObserver {
    public:
        void accessibilityActiveChanged(bool active) override {
            if (!active) {
                return;
            }
            // The bridge says it is on just before it connects to the screen reader: the window
            // and its focus are told, as the window's activation would have told them, once the
            // event loop has control again.
            QTimer::singleShot(0, qApp, [] { Guard(TellActiveWindow); });
        }

    private:
        static void TellActiveWindow() {
            QWidget* window = QApplication::activeWindow();
            if (window == nullptr) {
                return;
            }
            QAccessible::State activated;
            activated.active = true;
            QAccessibleStateChangeEvent told(window, activated);
            QAccessible::updateAccessibility(&told);
            if (QWidget* focus = QApplication::focusWidget();
                focus != nullptr && focus->window() == window) {
                QAccessibleEvent focused(focus, QAccessible::Focus);
                QAccessible::updateAccessibility(&focused);
            }
        }
    };
    static TFocusTeller teller;
    QAccessible::installActivationObserver(&teller);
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
