// The pieces of a text that screen readers ask for.
#include "AccessibleText.h"

#include <utility>

namespace {

using TRange = std::pair<qsizetype, qsizetype>;

// One character as a reader means it: a surrogate pair, and a base with the marks that follow it.
TRange CharacterAround(QStringView text, qsizetype at) {
    qsizetype start = at;
    while (start > 0 && (text[start].isLowSurrogate() || text[start].isMark())) {
        --start;
    }
    qsizetype end = start + 1;
    if (text[start].isHighSurrogate() && end < text.size() && text[end].isLowSurrogate()) {
        ++end;
    }
    while (end < text.size() && text[end].isMark()) {
        ++end;
    }
    return {start, end};
}

enum class TKind { Word, Blank, Sign };

bool InWord(QChar c) {
    return c.isLetterOrNumber() || c.isMark() || c.isSurrogate();
}

TKind KindAt(QStringView text, qsizetype at) {
    const QChar c = text[at];
    if (InWord(c)) {
        return TKind::Word;
    }
    if (c.isSpace()) {
        return TKind::Blank;
    }
    // A sign before a digit starts a number, unless it stands between two words ("5-7").
    const bool sign = c == u'-' || c == u'+';
    if (sign && at + 1 < text.size() && text[at + 1].isDigit() &&
        (at == 0 || !InWord(text[at - 1]))) {
        return TKind::Word;
    }
    return TKind::Sign;
}

TRange WordAround(QStringView text, qsizetype at) {
    const TKind kind = KindAt(text, at);
    if (kind == TKind::Sign) {
        return {at, at + 1};
    }
    qsizetype start = at;
    while (start > 0 && KindAt(text, start - 1) == kind) {
        --start;
    }
    qsizetype end = at + 1;
    while (end < text.size() && KindAt(text, end) == kind) {
        ++end;
    }
    return {start, end};
}

bool EndsSentence(QChar c) {
    return c == u'.' || c == u'!' || c == u'?';
}

// Whether a sentence starts at at: after a run of sentence ends and the blanks that follow it.
bool SentenceStartsAt(QStringView text, qsizetype at) {
    if (at <= 0 || at >= text.size() || text[at].isSpace() || EndsSentence(text[at])) {
        return false;
    }
    qsizetype before = at - 1;
    while (before > 0 && text[before].isSpace()) {
        --before;
    }
    return EndsSentence(text[before]);
}

TRange SentenceAround(QStringView text, qsizetype at) {
    qsizetype start = at;
    while (start > 0 && !SentenceStartsAt(text, start)) {
        --start;
    }
    qsizetype end = at + 1;
    while (end < text.size() && !SentenceStartsAt(text, end)) {
        ++end;
    }
    return {start, end};
}

TRange LineAround(QStringView text, qsizetype at) {
    const qsizetype start = at == 0 ? 0 : text.lastIndexOf(u'\n', at - 1) + 1;
    const qsizetype feed = text.indexOf(u'\n', at);
    return {start, feed < 0 ? text.size() : feed + 1};
}

// The piece that holds the character at at, which is within the text.
TRange PieceAround(QStringView text, qsizetype at, QAccessible::TextBoundaryType boundary) {
    switch (boundary) {
    case QAccessible::CharBoundary:
        return CharacterAround(text, at);
    case QAccessible::WordBoundary:
        return WordAround(text, at);
    case QAccessible::SentenceBoundary:
        return SentenceAround(text, at);
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
        return LineAround(text, at);
    case QAccessible::NoBoundary:
        break;
    }
    return {0, text.size()};
}

TTextPiece PieceOf(QStringView text, TRange range) {
    return {text.mid(range.first, range.second - range.first).toString(),
            static_cast<int>(range.first), static_cast<int>(range.second)};
}

} // namespace

TTextPiece TextPiece(QStringView text, int offset, QAccessible::TextBoundaryType boundary,
                     TPieceWhere where) {
    const qsizetype size = text.size();
    const qsizetype at = offset == -1 ? size : offset;
    if (at < 0 || at > size) {
        return {};
    }
    if (size == 0) {
        return {QString(), 0, 0};
    }
    // At the end of the text stands no character; the piece before it is the last one.
    const bool atEnd = at == size;
    const TRange here = atEnd ? TRange{size, size} : PieceAround(text, at, boundary);
    switch (where) {
    case TPieceWhere::At:
        if (!atEnd) {
            return PieceOf(text, here);
        }
        if (boundary == QAccessible::CharBoundary) {
            return {QString(), static_cast<int>(size), static_cast<int>(size)};
        }
        return PieceOf(text, PieceAround(text, size - 1, boundary));
    case TPieceWhere::Before:
        if (here.first == 0) {
            return {QString(), 0, 0};
        }
        return PieceOf(text, PieceAround(text, here.first - 1, boundary));
    case TPieceWhere::After:
        if (here.second >= size) {
            return {QString(), static_cast<int>(size), static_cast<int>(size)};
        }
        return PieceOf(text, PieceAround(text, here.second, boundary));
    }
    return {};
}
