#include "ListPaste.h"

#include "Application.h"
#include "DisplayLabel.h"
#include "IntText.h"
#include "Utf8.h"

#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <string>

namespace {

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

} // namespace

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

QStringList PastedPieces(QStringView text) {
    QStringList pieces;
    qsizetype position = 0;
    for (QStringView piece = NextPiece(text, position); !piece.isEmpty();
         piece = NextPiece(text, position)) {
        pieces.append(piece.toString());
    }
    return pieces;
}

TListPaste::TListPaste(const TShownList& shown, QLineEdit* edit, QString text, QWidget* window)
    : QObject(window), shown_(shown), edit_(edit), text_(std::move(text)) {}

void TListPaste::Start() {
    running_ = true;
    elapsed_.start();
    RunBatch();
}

void TListPaste::RunBatch() {
    QElapsedTimer batch;
    batch.start();
    batch_.clear();
    QStringView bad;
    qsizetype badAt = 0;
    bool done = false;
    // Each piece is converted as Enter would do it; the batch's values then go to the list and
    // their digits to the display at once, since adding to a long caption copies all of it.
    while (!cancelled_) {
        const qsizetype before = position_;
        const QStringView piece = NextPiece(text_, position_);
        if (piece.isEmpty()) {
            done = true;
            break;
        }
        const auto value = ParseInt32(TUtf8(piece).View());
        if (!value) {
            bad = piece;
            badAt = before;
            break;
        }
        batch_.push_back(*value);
        ++entered_;
        if ((entered_ & 63) == 0 && batch.elapsed() >= BatchMilliseconds) {
            break;
        }
    }
    shown_.Append(batch_);

    if (!bad.isNull()) {
        // The box shows what was not entered: the bad piece and the rest, one blank apart.
        const QString piece = bad.toString();
        edit_->setText(PastedPieces(QStringView(text_).mid(badAt)).join(QLatin1Char(' ')));
        Finish();
        Guard([&] { ConvertToInt32(TUtf8(piece).View()); });
        return;
    }
    if (done || cancelled_) {
        Finish();
        return;
    }

    if (progress_ == nullptr && elapsed_.elapsed() >= QuietMilliseconds) {
        // The pieces are counted once, by a scan that is quick beside converting them.
        qsizetype pieces = entered_;
        for (qsizetype at = position_; !NextPiece(text_, at).isEmpty();) {
            ++pieces;
        }
        progress_ = new QProgressDialog(QStringLiteral("Ввод элементов…"), QStringLiteral("Отмена"),
                                        0, static_cast<int>(std::min<qsizetype>(pieces, INT_MAX)),
                                        static_cast<QWidget*>(parent()));
        progress_->setWindowTitle(Application != nullptr ? Application->Title() : QString());
        progress_->setAccessibleName(progress_->labelText());
        progress_->setWindowModality(Qt::WindowModal);
        progress_->setMinimumDuration(0);
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
        connect(progress_, &QProgressDialog::canceled, this, [this] { cancelled_ = true; });
    }
    if (progress_ != nullptr) {
        progress_->setValue(std::min(entered_, progress_->maximum()));
    }
    QTimer::singleShot(0, this, [this] { RunBatch(); });
}

void TListPaste::Finish() {
    running_ = false;
    if (progress_ != nullptr) {
        progress_->hide();
        progress_->deleteLater();
    }
    emit Finished();
}
