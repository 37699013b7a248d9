// Paste as a list: the clipboard's numbers entered, all of them or none, as long work.
#include "work/ListPaste.h"

#include "AllocationFailure.h"
#include "IntText.h"
#include "Utf8.h"
#include "WindowTexts.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

// How much is done between looks at the clock: some tens of microseconds' worth.
constexpr int PiecesAtATime = 1024;
// How far ahead of the nodes the heap is readied: one of its blocks.
constexpr std::size_t NodesReadiedAhead = (std::size_t{16} << 20) / NodeHeapBytes;
// How many characters are copied or looked at between looks at the clock: a piece of any length
// is taken this much at a time.
constexpr qsizetype CharactersAtATime = qsizetype{1} << 16;
// A piece longer than this is no number written plainly: it is taken by its shape, a part at a
// time, and never converted in one step.
constexpr qsizetype LongPieceLength = 64;
// How many significant digits a number in range can have, in decimal and in hexadecimal; one more
// is kept, so that a piece with more is still out of range.
constexpr qsizetype MostSignificantDecimal = 11;
constexpr qsizetype MostSignificantHex = 9;
// The most characters of a piece that did not convert the error box quotes: its start and its
// end, with an ellipsis between them, for a longer one.
constexpr qsizetype QuotedPieceLength = 8192;

// What copying a character of the line costs, against converting one of the pasted text.
constexpr double LineCopyCost = 0.05;

// A count as Russian writes it, its thousands set apart: «1 000 003».
QString RussianNumber(qsizetype number) {
    return QLocale(QLocale::Russian, QLocale::Russia).toString(qlonglong(number));
}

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

// The value of a piece written as its list's line writes it: an optional minus sign and one to ten
// digits, the first of them no zero unless it is the only one. Nearly every pasted number is so
// written, and its text is then its line's text too, with no conversion either way.
std::optional<std::int32_t> PlainDecimal(QStringView piece) noexcept {
    const bool negative = !piece.isEmpty() && piece.front() == u'-';
    const QStringView digits = negative ? piece.mid(1) : piece;
    if (digits.isEmpty() || digits.size() > 10 || (digits.front() == u'0' && digits.size() > 1) ||
        (negative && digits.front() == u'0')) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (QChar c : digits) {
        const char16_t code = c.unicode();
        if (code < u'0' || code > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (code - u'0');
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

QString PiecePosition(qsizetype number, qsizetype count) {
    return QString::fromUtf16(PiecePositionText).arg(RussianNumber(number), RussianNumber(count));
}

TListPaste::TListPaste(const TShownList& shown, TIdleRelease& release, TAnnouncements& announcer)
    : shown_(shown), release_(release), announcer_(announcer), line_(*shown.Display) {}

TListPaste::~TListPaste() {
    if (staged_.Started) {
        // Cancelled or failed: the nodes it made, and their memory, go back.
        release_.Take(staged_);
        release_.ReturnMemory();
    }
}

QString TListPaste::Title() const {
    return QString::fromUtf16(PasteProgressText);
}

bool TListPaste::Work(const QDeadlineTimer& deadline) {
    do {
        switch (phase_) {
        case TPhase::Read: {
            if (read_ == nullptr) {
                // Readied before the text comes: the text, some bytes an element and more for its
                // conversion to UTF-16, takes room that a list cleared just before may have
                // handed back, and the nodes the room after it.
                ReadyNodesAhead();
                read_ = StartClipboardRead();
            }
            if (!read_->Wait(deadline)) {
                return false;
            }
            TClipboardText read = read_->Take();
            read_.reset();
            if (!read.Offered || read.Text.isEmpty()) {
                throw TNothingToPaste(QString::fromUtf16(NoTextToPasteText).toStdString());
            }
            text_ = std::move(read.Text);
            phase_ = TPhase::CopyLine;
            // The transfer may have taken long: the window gets the event loop back at once.
            return false;
        }
        case TPhase::CopyLine:
            CopyLine();
            break;
        case TPhase::Enter:
            Enter();
            if (phase_ == TPhase::Enter && position_ >= text_.size()) {
                return true;
            }
            break;
        case TPhase::CountRest:
            CountRest();
            break;
        }
    } while (!deadline.hasExpired());
    return false;
}

void TListPaste::CopyLine() {
    const TCaption& shown = shown_.Display->Caption();
    if (copied_ == 0) {
        // The digits of the pieces take about as many characters as the pieces themselves; more
        // only for hexadecimal ones, which the caption then grows for.
        CheckAllocation();
        line_.Reserve(shown.size() + text_.size());
    }
    const qsizetype part = std::min(shown.size() - copied_, CharactersAtATime);
    line_.AppendPart(shown, copied_, part);
    copied_ += part;
    if (copied_ == shown.size()) {
        phase_ = TPhase::Enter;
    }
}

void TListPaste::ReadyNodesAhead() noexcept {
    // Some way ahead of the nodes as they come: the text only bounds their count, and memory
    // readied for nodes that never come would stay taken.
    const std::size_t nodes = ReadyForNodes(NodesReadiedAhead);
    readied_ = nodes == 0 ? std::numeric_limits<qsizetype>::max()
                          : entered_ + static_cast<qsizetype>(nodes);
}

bool TListPaste::NextPiece(qsizetype& budget, QStringView& piece) {
    // Walked in locals: nearly every character of a paste passes here.
    const QChar* const text = text_.constData();
    const qsizetype size = text_.size();
    qsizetype at = position_;
    if (pieceStart_ < 0) {
        const qsizetype stop = std::min(size, at + budget);
        while (at < stop && IsSeparator(text[at])) {
            ++at;
        }
        budget -= at - position_;
        position_ = at;
        if (at == size || budget <= 0) {
            return false;
        }
        pieceStart_ = at;
        inLongPiece_ = false;
    }
    const qsizetype stop = std::min(size, at + budget);
    while (at < stop && !IsSeparator(text[at])) {
        ++at;
    }
    budget -= at - position_;
    position_ = at;
    if (!inLongPiece_ && position_ - pieceStart_ > LongPieceLength) {
        // Its prefix is among its first characters, which are there by now.
        inLongPiece_ = true;
        long_ = TLongPiece{};
        long_.Start = pieceStart_;
        const QChar first = text_[pieceStart_];
        const QChar second = text_[pieceStart_ + 1];
        if (first == u'$' || first == u'x' || first == u'X') {
            long_.Hex = true;
            long_.Checked = pieceStart_ + 1;
        } else if (first == u'0' && (second == u'x' || second == u'X')) {
            long_.Hex = true;
            long_.Checked = pieceStart_ + 2;
        } else if (first == u'+' || first == u'-') {
            long_.Checked = pieceStart_ + 1;
        } else {
            long_.Checked = pieceStart_;
        }
        long_.Prefix = long_.Checked - pieceStart_;
    }
    if (inLongPiece_) {
        CheckLongPiece(position_);
    }
    if (position_ < size && !IsSeparator(text_[position_])) {
        return false; // the piece goes on past the budget
    }
    piece = QStringView(text_).mid(pieceStart_, position_ - pieceStart_);
    pieceStart_ = -1;
    return true;
}

void TListPaste::CheckLongPiece(qsizetype end) {
    const qsizetype most = long_.Hex ? MostSignificantHex : MostSignificantDecimal;
    for (qsizetype at = long_.Checked; at < end && long_.Digits; ++at) {
        const char16_t c = text_[at].unicode();
        const bool digit = (c >= u'0' && c <= u'9') ||
                           (long_.Hex && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')));
        if (!digit) {
            long_.Digits = false;
        } else if ((c != u'0' || !long_.Significant.isEmpty()) && long_.Significant.size() < most) {
            long_.Significant += QChar(c);
        }
    }
    long_.Checked = end;
}

std::optional<std::int32_t> TListPaste::LongPieceValue() const {
    if (!long_.Digits) {
        return std::nullopt;
    }
    // Leading zeros count for nothing in either form: the prefix with the significant digits is
    // the same number, short enough to be converted as typed text is.
    QString shortened = text_.mid(long_.Start, long_.Prefix);
    shortened += long_.Significant.isEmpty() ? QStringLiteral("0") : long_.Significant;
    return ParsePiece(shortened);
}

void TListPaste::RememberBadPiece(QStringView piece) {
    if (piece.size() <= QuotedPieceLength) {
        badPiece_ = piece.toString();
        return;
    }
    // Its start and its end, each whole characters.
    qsizetype head = QuotedPieceLength / 2;
    qsizetype tail = QuotedPieceLength / 2;
    if (piece[head - 1].isHighSurrogate()) {
        --head;
    }
    if (piece[piece.size() - tail].isLowSurrogate()) {
        --tail;
    }
    badPiece_ = piece.left(head).toString();
    badPiece_ += QChar(u'\u2026');
    badPiece_ += piece.right(tail);
}

void TListPaste::Enter() {
    if (entered_ + PiecesAtATime > readied_) {
        ReadyNodesAhead();
    }
    std::string digits;
    qsizetype budget = CharactersAtATime;
    for (int i = 0; i < PiecesAtATime; ++i) {
        QStringView piece;
        if (!NextPiece(budget, piece)) {
            if (position_ >= text_.size() && entered_ == 0) {
                throw TNothingToPaste(QString::fromUtf16(NoNumbersToPasteText).toStdString());
            }
            return;
        }
        std::optional<std::int32_t> value;
        bool plain = false;
        if (inLongPiece_) {
            value = LongPieceValue();
        } else if ((value = PlainDecimal(piece))) {
            plain = true;
        } else {
            value = ParsePiece(piece);
        }
        if (!value) {
            RememberBadPiece(piece);
            piecesInAll_ = entered_ + 1;
            phase_ = TPhase::CountRest;
            return;
        }
        AppendValue(staged_, *value);
        if (plain) {
            // A plain decimal is digits and a sign only.
            line_.AppendAscii(piece);
        } else {
            // Written otherwise ("+7", "007", "$1F"): the line shows the value's decimal text.
            digits.clear();
            AppendDecimalText(digits, *value);
            line_.AppendAscii(digits);
        }
        ++entered_;
    }
}

void TListPaste::CountRest() {
    qsizetype budget = CharactersAtATime;
    for (int i = 0; i < PiecesAtATime; ++i) {
        QStringView piece;
        if (!NextPiece(budget, piece)) {
            if (position_ >= text_.size()) {
                throw TConversionError(TUtf8(badPiece_).View(),
                                       PiecePosition(entered_ + 1, piecesInAll_).toStdString());
            }
            return;
        }
        ++piecesInAll_;
    }
}

double TListPaste::Progress() const {
    const double line = LineCopyCost * static_cast<double>(shown_.Display->Caption().size());
    const double total = line + static_cast<double>(text_.size());
    if (total <= 0) {
        return 0;
    }
    return (LineCopyCost * static_cast<double>(copied_) + static_cast<double>(position_)) / total;
}

void TListPaste::Commit() noexcept {
    if (entered_ == 0) {
        return;
    }
    // The list first, then the line: neither can fail, and nothing comes between them.
    shown_.AppendAll(staged_, static_cast<std::size_t>(entered_), line_);
    try {
        announcer_.Announce(QString::fromUtf16(PastedCountText).arg(RussianNumber(entered_)));
    } catch (...) {
        // The numbers are entered; only the screen reader's word of it is lost.
    }
}
