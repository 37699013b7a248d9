#pragma once

#include <QAccessible>
#include <QString>
#include <QStringView>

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
