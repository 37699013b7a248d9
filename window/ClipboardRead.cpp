// A read of the clipboard that is over when it starts: Qt's own, on every system where the holder
// is the program itself or where the system keeps the clipboard's data; and what the error box
// says of a text that could not be had whole.
#include "ClipboardRead.h"

#include "ClipboardDecode.h"
#include "ClipboardOwnCopy.h"
#include "WindowTexts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QPointer>

#include <algorithm>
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

// The copy on the clipboard, while Qt holds its data.
QPointer<const QMimeData> ownData;
QByteArray ownText;

// How much of a copy's text is decoded between looks at the clock.
constexpr qsizetype DecodedAtATime = qsizetype{1} << 20;

// The program's own copy read back a part at a time: its text is the program's, UTF-8, and
// decoded into the characters of a paste a megabyte at a time.
class TOwnCopyRead : public TClipboardRead {
public:
    explicit TOwnCopyRead(QByteArray text) : text_(std::move(text)) {}

    bool Wait(const QDeadlineTimer& deadline) override {
        if (done_) {
            return true;
        }
        if (out_.isEmpty() && !text_.isEmpty()) {
            out_.resize(text_.size());
        }
        auto* start = reinterpret_cast<char16_t*>(out_.data());
        while (decoded_ < text_.size()) {
            const qsizetype part = std::min(DecodedAtATime, text_.size() - decoded_);
            char16_t* end = decoder_.Decode(text_.constData() + decoded_,
                                            static_cast<std::size_t>(part), start + written_);
            if (end == nullptr) {
                // Not the program's own text after all: no text of it is pasted.
                throw TClipboardError(ClipboardRefusalText(TClipboardRefusal::NotText));
            }
            written_ = end - start;
            decoded_ += part;
            if (decoded_ < text_.size() && deadline.hasExpired()) {
                return false;
            }
        }
        if (!decoder_.Finish()) {
            throw TClipboardError(ClipboardRefusalText(TClipboardRefusal::NotText));
        }
        out_.resize(written_);
        text_ = QByteArray();
        done_ = true;
        return true;
    }
    TClipboardText Take() override { return {true, std::move(out_)}; }

private:
    QByteArray text_;
    TTextDecoder decoder_{TTextEncoding::Utf8};
    QString out_;
    qsizetype decoded_ = 0;
    qsizetype written_ = 0;
    bool done_ = false;
};

// A count as Russian writes it, its thousands set apart: «1 000 003».
QString RussianNumber(std::uint64_t number) {
    return QLocale(QLocale::Russian, QLocale::Russia).toString(static_cast<qulonglong>(number));
}

} // namespace

std::unique_ptr<TClipboardRead> ClipboardReadAtOnce(TClipboardText found) {
    return std::make_unique<TReadAtOnce>(std::move(found));
}

QMimeData* NewOwnCopy(QByteArray text) {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), text);
    ownText = std::move(text);
    ownData = data;
    // Qt lets the data go once another program takes the clipboard, or the program puts
    // something else there: the text goes with it.
    QObject::connect(data, &QObject::destroyed, [data] {
        if (ownData == nullptr || ownData == data) {
            ownText = QByteArray();
        }
    });
    return data;
}

QByteArray OwnCopyText(QClipboard::Mode mode) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const bool owned =
        mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
    if (ownData == nullptr || !owned || clipboard->mimeData(mode) != ownData) {
        return {};
    }
    return ownText;
}

std::unique_ptr<TClipboardRead> OwnCopyRead(QClipboard::Mode mode) {
    QByteArray text = OwnCopyText(mode);
    if (ownData == nullptr || text.isNull()) {
        return nullptr;
    }
    return std::make_unique<TOwnCopyRead>(std::move(text));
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
