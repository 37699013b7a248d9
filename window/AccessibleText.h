#pragma once

#include <QAccessible>
#include <QString>
#include <QStringView>

#include <utility>

// The pieces of a text that screen readers and braille displays ask for, a character, a word, a
// sentence or a line before, at or after an offset, found by the program itself for its lines and
// entry boxes. Each answer looks only at the piece it returns and its neighbours, and every offset
// from 0 to the length answers, the length too (a cursor at the end asks there).
//
// A word is a run of letters and digits, with a sign that starts a number ("-7" is one word); a run
// of blanks is one piece, and each other sign is a piece of its own. A sentence ends after a run of
// '.', '!' or '?' and the blanks that follow it; a line after its line feed.
enum class TPieceWhere { Before, At, After };

struct TTextPiece {
    QString Text;
    // Where the piece starts and ends in the text; -1 for both when the offset lies outside it.
    int Start = -1;
    int End = -1;
};

// The piece of text at, before or after offset; an offset of -1 stands for the end of the text.
TTextPiece TextPiece(QStringView text, int offset, QAccessible::TextBoundaryType boundary,
                     TPieceWhere where);

// The three piece queries of Qt's text interface answered through TextPiece, for an accessible
// class TOwner that derives from this in place of QAccessibleTextInterface and gives its text
// (PieceText) and the place that offset -2 stands for (PieceCursor).
template <class TOwner> class TPieceQueries : public QAccessibleTextInterface {
public:
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        return Answer(offset, boundary, TPieceWhere::Before, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        return Answer(offset, boundary, TPieceWhere::After, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        return Answer(offset, boundary, TPieceWhere::At, startOffset, endOffset);
    }

private:
    QString Answer(int offset, QAccessible::TextBoundaryType boundary, TPieceWhere where,
                   int* startOffset, int* endOffset) const {
        const auto& owner = static_cast<const TOwner&>(*this);
        TTextPiece piece = TextPiece(owner.PieceText(), offset == -2 ? owner.PieceCursor() : offset,
                                     boundary, where);
        *startOffset = piece.Start;
        *endOffset = piece.End;
        return std::move(piece.Text);
    }
};
