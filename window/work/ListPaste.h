#pragma once

#include "CaptionBuilder.h"
#include "ClipboardRead.h"
#include "IntText.h"
#include "ShownList.h"
#include "work/IdleRelease.h"
#include "work/LongWork.h"
#include "work/ShownLine.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

// A paste that finds nothing to enter: the clipboard holds no text, or a text of no numbers; the
// message says which, in UTF-8.
class TNothingToPaste : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a piece stands among all of a paste's pieces, for the error box ("Element 1 000 003 of
// 1 000 005").
QString PiecePosition(qsizetype number, qsizetype count);

// Enters the pieces of the clipboard's text into a list as if each had been typed into the edit
// box and Enter pressed, all of them or none. A pasted text is split at blanks, tabs, line breaks,
// commas and semicolons, and empty pieces are skipped. The pieces are converted, linked into nodes
// of their own and their digits added to a copy of the line, a part of the text at a time, a
// piece of any length too; only when every piece has converted do the list and its line take
// them, at once. At a piece that does not convert nothing
// is entered, the box keeps what it held, and the usual error box names that piece and says where
// it stands. Once entered, screen readers are told how many numbers it entered. A paste that finds
// no text to enter, or no number in it, says so in the error box, and so does one whose holder
// does not hand its text over.
class TListPaste : public TLongTask {
public:
    TListPaste(const TShownList& shown, TIdleRelease& release, TAnnouncements& announcer);
    ~TListPaste() override;

    QString Title() const override;
    bool Work(const QDeadlineTimer& deadline) override;
    double Progress() const override;
    void Commit() noexcept override;

private:
    enum class TPhase {
        Read,     // the clipboard's text, waited for a slice at a time
        CopyLine, // the line as it stands, which the new digits follow
        Enter,    // each piece converted, linked and its digits added
        CountRest // after a piece that does not convert: how many pieces there are in all
    };

    // The shape of a piece too long to be converted in one step, taken a part at a time: only
    // its prefix, its leading zeros and a few significant digits can make it a number.
    struct TLongPiece {
        qsizetype Start = 0;
        qsizetype Prefix = 0;  // its sign or its hexadecimal prefix, which may be none
        qsizetype Checked = 0; // how far its characters have been looked at
        bool Hex = false;
        bool Digits = true;  // every character after the prefix a digit so far
        QString Significant; // its first significant digits, no more than can be in range
    };

    void CopyLine();
    void ReadyNodesAhead() noexcept;
    void Enter();
    void CountRest();
    // Finds the next whole piece within budget characters, which it takes from; false when the
    // budget ran out first, or no piece is left.
    bool NextPiece(qsizetype& budget, QStringView& piece);
    void CheckLongPiece(qsizetype end);
    std::optional<std::int32_t> LongPieceValue() const;
    // A piece that did not convert, as the error box quotes it: a piece of any length in a length
    // the box can show.
    void RememberBadPiece(QStringView piece);

    TShownList shown_;
    TIdleRelease& release_;
    TAnnouncements& announcer_;
    TPhase phase_ = TPhase::Read;
    std::unique_ptr<TClipboardRead> read_;
    QString text_;
    qsizetype position_ = 0;
    // The piece under way, from where it starts; -1 between pieces.
    qsizetype pieceStart_ = -1;
    bool inLongPiece_ = false;
    TLongPiece long_;
    qsizetype copied_ = 0;
    TIntList staged_;
    qsizetype entered_ = 0;
    // The nodes the heap is readied for, counted from the first.
    qsizetype readied_ = 0;
    TCaptionBuilder line_;
    QString badPiece_;
    qsizetype piecesInAll_ = 0;
};
