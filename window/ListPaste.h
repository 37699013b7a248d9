#pragma once

#include "ShownList.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QLineEdit;

// The item of an edit box's context menu that enters the clipboard's numbers as a list.
inline constexpr char16_t PasteAsListText[] = u"Вставить как список";

// The pieces a pasted text is entered as: it is split at blanks, tabs, line breaks, commas and
// semicolons, and empty pieces are skipped.
QStringList PastedPieces(QStringView text);

// The next piece of text at or after position, which is moved past it; an empty view when no
// piece is left.
QStringView NextPiece(QStringView text, qsizetype& position);

// Enters pieces into a list one after another, exactly as if each had been typed into the edit
// box and Enter pressed, but updating the list's display once per batch rather than once per
// piece. Batches run from the event loop, so that the window repaints throughout; a paste that
// takes more than about half a second shows its progress and can be cancelled. At the first
// piece that does not convert it stops: the pieces before it stay entered, the usual error box
// names that piece, and the box holds the rest of the pieces, joined by single blanks.
//
// It belongs to the window it pastes into and ends with it.
class TListPaste : public QObject {
    Q_OBJECT
public:
    TListPaste(const TShownList& shown, QLineEdit* edit, QString text, QWidget* window);

    // Enters the first batch; the rest follow from the event loop.
    void Start();
    bool Running() const { return running_; }

    // How long one batch may take, in milliseconds, and after how much work the progress dialog
    // appears; settings only so that tests can make a short paste show its progress.
    static inline int BatchMilliseconds = 15;
    static inline int QuietMilliseconds = 500;

signals:
    void Finished();

private:
    void RunBatch();
    void Finish();

    TShownList shown_;
    QLineEdit* edit_;
    std::vector<std::int32_t> batch_;
    QString text_;
    qsizetype position_ = 0;
    int entered_ = 0;
    bool running_ = false;
    bool cancelled_ = false;
    QElapsedTimer elapsed_;
    QPointer<QProgressDialog> progress_; // a child of the window, which may end first
};
