// A read of the clipboard that is over when it starts: Qt's own, on every system where the holder
// is the program itself or where the system keeps the clipboard's data.
#include "Platform.h"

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

std::unique_ptr<TClipboardRead> ClipboardReadAtOnce() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText()) {
        return ClipboardReadAtOnce({});
    }
    return ClipboardReadAtOnce({true, data->text()});
}
