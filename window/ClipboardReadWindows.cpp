// Reading the clipboard on Windows, where the system hands the text over.
#include "ClipboardRead.h"

#include "ClipboardOwnCopy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <utility>

bool ClipboardMayHoldText(TSelection which) {
    if (which == TSelection::Primary) {
        return false; // Windows has no such selection
    }
    // The system keeps the list of formats itself: learning it asks nothing of the holder.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasText();
}

std::unique_ptr<TClipboardRead> StartClipboardRead(TSelection which) {
    // The system hands the text over itself, from data the holder has given it, or asks the
    // holder for it and waits: Qt's read is the system's.
    return ClipboardReadAtOnce(which);
}

// The system reads the text, whatever its length: nothing here can stop it at a ceiling.
std::uint64_t ClipboardTextCeiling() {
    return 0;
}

void SetClipboardTextCeiling(std::uint64_t) {}

void PutCopyOnClipboard(QByteArray text, bool) {
    // The system asks the program for the text when another program pastes it.
    QGuiApplication::clipboard()->setMimeData(NewOwnCopy(std::move(text)));
}

int CopyTransfersUnderWay() {
    return 0; // the system hands the copy over
}
