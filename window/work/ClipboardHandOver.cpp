// A copy's text handed to the clipboard.
#include "work/ClipboardHandOver.h"

#include "AllocationFailure.h"
#include "ClipboardRead.h"

#include <utility>

void TClipboardHandOver::Take(QByteArray& text, bool ascii) {
    CheckAllocation();
    text_ = std::exchange(text, QByteArray());
    ascii_ = ascii;
    taken_ = true;
}

void TClipboardHandOver::Commit() noexcept {
    if (!taken_) {
        return;
    }
    try {
        PutCopyOnClipboard(std::move(text_), ascii_);
    } catch (...) {
        // The clipboard keeps what it held.
    }
}
