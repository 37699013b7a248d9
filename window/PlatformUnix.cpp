// What Tamrel does on Linux and the other Unix systems.
#include "Platform.h"

#include <QApplication>
#include <QClipboard>
#include <QLibraryInfo>
#include <QMimeData>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Who holds the clipboard, as far as can be told without asking the holder.
enum class THolder {
    Nobody,  // the clipboard is empty
    Us,      // Qt has its data at hand
    Another, // another program on X11, which answers only when asked, and maybe never
    Unknown, // elsewhere, where Qt learns what the clipboard holds without asking the holder
};

struct TFree {
    void operator()(void* reply) const { std::free(reply); }
};

THolder ClipboardHolder() {
    if (QGuiApplication::clipboard()->ownsClipboard()) {
        return THolder::Us;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return THolder::Unknown;
    }
    // Asked of the X server, which answers at once; the holder is not asked.
    static const xcb_atom_t clipboard = [connection] {
        const std::unique_ptr<xcb_intern_atom_reply_t, TFree> atom(xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, 9, "CLIPBOARD"), nullptr));
        return atom != nullptr ? atom->atom : xcb_atom_t{XCB_NONE};
    }();
    if (clipboard == XCB_NONE) {
        return THolder::Unknown;
    }
    const std::unique_ptr<xcb_get_selection_owner_reply_t, TFree> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, clipboard),
                                      nullptr));
    return owner == nullptr || owner->owner == XCB_NONE ? THolder::Nobody : THolder::Another;
}

} // namespace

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

bool ClipboardMayHoldText() {
    switch (ClipboardHolder()) {
    case THolder::Nobody:
        return false;
    case THolder::Another:
        // What it holds is learnt only by asking it, which can keep the window waiting.
        return true;
    case THolder::Us:
    case THolder::Unknown:
        break;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasText();
}

QString ReadClipboardText() {
    switch (ClipboardHolder()) {
    case THolder::Nobody:
        return {};
    case THolder::Another: {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // Every holder names at least one format it offers; none named, it has not answered.
        if (data == nullptr || data->formats().isEmpty()) {
            throw TClipboardError();
        }
        if (!data->hasText()) {
            return {};
        }
        QString text = data->text();
        if (text.isEmpty()) {
            throw TClipboardError(); // it offered text, and handed none over
        }
        return text;
    }
    case THolder::Us:
    case THolder::Unknown:
        break;
    }
    return QGuiApplication::clipboard()->text();
}
