// A read of the clipboard that is over when it starts: Qt's own, on every system where the holder
// is the program itself or where the system keeps the clipboard's data; and what the error box
// says of a text that could not be had whole.
#include "ClipboardRead.h"

#include "WindowTexts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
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

// A count as Russian writes it, its thousands set apart: «1 000 003».
QString RussianNumber(std::uint64_t number) {
    return QLocale(QLocale::Russian, QLocale::Russia).toString(static_cast<qulonglong>(number));
}

} // namespace

std::unique_ptr<TClipboardRead> ClipboardReadAtOnce(TClipboardText found) {
    return std::make_unique<TReadAtOnce>(std::move(found));
}

std::unique_ptr<TClipboardRead> ClipboardReadAtOnce(TSelection which) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(
        which == TSelection::Primary ? QClipboard::Selection : QClipboard::Clipboard);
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

QString ClipboardRefusalText(TClipboardRefusal why, std::uint64_t ceiling) {
    switch (why) {
    case TClipboardRefusal::NotHandedOver:
        break;
    case TClipboardRefusal::Incomplete:
        return QString::fromUtf16(ClipboardIncompleteText);
    case TClipboardRefusal::Changed:
        return QString::fromUtf16(ClipboardChangedText);
    case TClipboardRefusal::TooLong:
        return QString::fromUtf16(ClipboardTooLongText).arg(RussianNumber(ceiling >> 20));
    case TClipboardRefusal::NotText:
        return QString::fromUtf16(ClipboardNotTextText);
    }
    return QString::fromUtf16(ClipboardSilentText);
}

QString ClipboardEncodingText(const char* encoding, bool cut, bool unsupported, std::uint64_t at,
                              std::uint64_t length) {
    if (cut) {
        return QString::fromUtf16(ClipboardCutText).arg(RussianNumber(at), RussianNumber(length));
    }
    if (unsupported) {
        return QString::fromUtf16(ClipboardUnsupportedText)
            .arg(RussianNumber(at), RussianNumber(length));
    }
    return QString::fromUtf16(ClipboardWrongEncodingText)
        .arg(QLatin1String(encoding), RussianNumber(at), RussianNumber(length));
}
