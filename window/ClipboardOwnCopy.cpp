// The program's own copy on the clipboard: the data Qt holds for it, its text kept beside it, and
// the text read back a part at a time.
#include "ClipboardOwnCopy.h"

#include "ClipboardDecode.h"

#include <QGuiApplication>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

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

} // namespace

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
