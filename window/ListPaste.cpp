/*
 * Converts a pasted text to 32-bit integers in batches run from the event loop, and appends them
 * to the list together after the last has converted. Start runs the first batch itself; RunBatch
 * then requeues itself until the text ends, a piece fails to convert or the paste is cancelled,
 * and each of these ends goes through Finish. Between batches, position_ and values_ hold how far
 * the paste has come.
 */
#include "ListPaste.h"

#include "Application.h"
#include "IntText.h"
#include "Utf8.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <string_view>

namespace {

// A no-break space (0xA0) is not in the set, so it stays part of its piece.
bool IsSeparator(QChar c) {
    switch (c.unicode()) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case u',':
    case u';':
    case 0x85:   // next line
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default:
        return false;
    }
}

// Converts a piece as Enter converts a typed text. Pieces of a few ASCII characters, which nearly
// all are, are handed over from the stack: a paste of millions of numbers would otherwise make
// millions of small allocations.
std::optional<std::int32_t> ParsePiece(QStringView piece) {
    std::array<char, 32> ascii;
    if (piece.size() <= static_cast<qsizetype>(ascii.size())) {
        std::size_t length = 0;
        for (QChar c : piece) {
            if (c.unicode() >= 128) {
                return ParseInt32(TUtf8(piece).View());
            }
            ascii[length++] = static_cast<char>(c.unicode());
        }
        return ParseInt32(std::string_view(ascii.data(), length));
    }
    return ParseInt32(TUtf8(piece).View());
}

} // namespace

// An empty view can only mean the end, since a piece starts at a character that is no separator.
// With "5, 7" and position 1, the comma and the blank are skipped, "7" is returned and position
// becomes 4. The view points into text, which must outlive it.
QStringView NextPiece(QStringView text, qsizetype& position) {
    while (position < text.size() && IsSeparator(text[position])) {
        ++position;
    }
    const qsizetype start = position;
    while (position < text.size() && !IsSeparator(text[position])) {
        ++position;
    }
    return text.mid(start, position - start);
}

QString PiecePosition(qsizetype number, qsizetype count) {
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    return QStringLiteral("Элемент %1 из %2")
        .arg(russian.toString(qlonglong(number)), russian.toString(qlonglong(count)));
}

TListPaste::TListPaste(const TShownList& shown, QString text, QWidget* window, TPasteTiming timing)
    : QObject(window), shown_(shown), timing_(timing), text_(std::move(text)) {}

void TListPaste::Start() {
    running_ = true;
    elapsed_.start();
    // Installed before the first batch, because a short text ends within RunBatch, where Finish
    // removes the filter.
    qApp->installEventFilter(this);
    RunBatch();
}

bool TListPaste::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
        break;
    default:
        return false;
    }
    // The progress dialog is a window of its own, so its widgets keep their input.
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget != nullptr && widget->window() == Window();
}

qsizetype TListPaste::PiecesFrom(qsizetype position) const {
    qsizetype pieces = 0;
    while (!NextPiece(text_, position).isEmpty()) {
        ++pieces;
    }
    return pieces;
}

void TListPaste::RunBatch() {
    QElapsedTimer batch;
    batch.start();
    while (!cancelled_) {
        const QStringView piece = NextPiece(text_, position_);
        if (piece.isEmpty()) {
            // Every piece has converted: the list and its display take them all at once.
            Finish();
            Guard([this] { shown_.Append(values_); });
            return;
        }
        const std::optional<std::int32_t> value = ParsePiece(piece);
        if (!value) {
            // position_ is already past the failed piece: if the third of five fails, values_
            // holds 2, number is 3 and PiecesFrom counts the 2 behind it, giving 3 of 5.
            const qsizetype number = static_cast<qsizetype>(values_.size()) + 1;
            const QString where = PiecePosition(number, number + PiecesFrom(position_));
            const QString typed = piece.toString();
            Finish();
            if (Application != nullptr) {
                Application->ShowConversionError(typed, where);
            }
            return;
        }
        values_.push_back(*value);
        // The clock is read only at 64, 128, 192 values and so on, so a batch may slightly overrun
        // its time.
        if ((values_.size() & 63) == 0 && batch.elapsed() >= timing_.BatchMilliseconds) {
            break;
        }
    }
    if (cancelled_) {
        Finish();
        return;
    }

    if (progress_ == nullptr && elapsed_.elapsed() >= timing_.QuietMilliseconds) {
        // The pieces are counted once, by a scan that is quick beside converting them.
        const qsizetype pieces = static_cast<qsizetype>(values_.size()) + PiecesFrom(position_);
        progress_ =
            new QProgressDialog(QStringLiteral("Ввод элементов…"), QStringLiteral("Отмена"), 0,
                                static_cast<int>(std::min<qsizetype>(pieces, INT_MAX)), Window());
        progress_->setWindowTitle(Application != nullptr ? Application->Title() : QString());
        progress_->setAccessibleName(progress_->labelText());
        progress_->setWindowModality(Qt::WindowModal);
        progress_->setMinimumDuration(0);
        // Reaching the maximum would otherwise reset and hide the dialog; Finish takes it down
        // instead.
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
        connect(progress_, &QProgressDialog::canceled, this, [this] { cancelled_ = true; });
    }
    if (progress_ != nullptr) {
        progress_->setValue(static_cast<int>(
            std::min<qsizetype>(static_cast<qsizetype>(values_.size()), progress_->maximum())));
    }
    // Queued last because setValue processes events while the dialog is modal: a timer set earlier
    // could run the next batch inside that call. A cancel taken there is seen when the next batch
    // starts.
    QTimer::singleShot(0, this, [this] { RunBatch(); });
}

void TListPaste::Finish() {
    running_ = false;
    qApp->removeEventFilter(this);
    if (progress_ != nullptr) {
        progress_->hide();
        progress_->deleteLater();
    }
    // Emitted last, so that a slot finds Running() false and the filter gone; on success the
    // values are not yet in the list.
    emit Finished();
}
