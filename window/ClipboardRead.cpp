// A read of the clipboard that is over when it starts: the program's own copy, read back, or Qt's
// read, on every system where the system keeps the clipboard's data.
#include "ClipboardRead.h"

#include "ClipboardOwnCopy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <utility>

namespace {

class TReadAtOnce : public TClipboardRead {
public:
    explicit TReadAtOnce(TClipboardText found) : found_(std::move(found)) {}
    bool Wait(const QDeadlineTimer&) override { return true; }
    TClipboardText Take() override { return std::move(found_); }

private:
    TClipboardText found_;
};

} // namespace

std::unique_ptr<TClipboardRead> ClipboardReadAtOnce(TClipboardText found) {
    return std::make_unique<TReadAtOnce>(std::move(found));
}

std::unique_ptr<TClipboardRead> ClipboardReadAtOnce(TSelection which) {
    const QClipboard::Mode mode =
        which == TSelection::Primary ? QClipboard::Selection : QClipboard::Clipboard;
    if (std::unique_ptr<TClipboardRead> own = OwnCopyRead(mode)) {
        return own;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    if (data == nullptr || !data->hasText()) {
        return ClipboardReadAtOnce(TClipboardText{});
    }
    // Qt's read under Wayland gives up on a holder that stays silent for a second, or whose pipe
    // fails, with a warning and an empty text in place of what came: the warning is all the
    // program is told of it, and the text is not the holder's.
    static bool givenUp = false;
    static QtMessageHandler before = nullptr;
    givenUp = false;
    before = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (message.startsWith(QLatin1String("QWaylandDataOffer:"))) {
                givenUp = true;
            }
            if (before != nullptr) {
                before(type, context, message);
            }
        });
    QString text = data->text();
    qInstallMessageHandler(before);
    if (givenUp) {
        throw TClipboardError(ClipboardRefusalText(TClipboardRefusal::NotHandedOver));
    }
    return ClipboardReadAtOnce(TClipboardText{true, std::move(text)});
}
