#pragma once

#include "ShownList.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

#include <cstdint>
#include <vector>

// The item of an edit box's context menu that enters the clipboard's numbers as a list; the
// ampersand marks its access letter, one that Qt's own items of the menu leave free.
inline constexpr char16_t PasteAsListText[] = u"Вставить как сп&исок";

// The next piece of text at or after position, which is moved past it; an empty view when no
// piece is left. A pasted text is split at blanks, tabs, line breaks, commas and semicolons, and
// empty pieces are skipped.
QStringView NextPiece(QStringView text, qsizetype& position);

// Where a piece stands among all of a paste's pieces, for the error box's details ("Element
// 1 000 003 of 1 000 005").
QString PiecePosition(qsizetype number, qsizetype count);

// How a paste paces itself, in milliseconds: how long one batch of conversions may take before
// the window gets the event loop back, and after how much work the progress dialog appears.
struct TPasteTiming {
    int BatchMilliseconds = 15;
    int QuietMilliseconds = 500;
};

// Enters the pieces of a text into a list as if each had been typed into the edit box and Enter
// pressed, all of them or none. Every piece is read and converted first, in batches from the event
// loop, so that the window repaints throughout; a paste that takes more than about half a second
// shows its progress and can be cancelled, which enters nothing. Only when every piece has
// converted are the values appended and the display updated, once. At a piece that does not
// convert nothing is entered, the box keeps what it held, and the usual error box names that piece
// and says where it stands.
//
// While it runs, the window it pastes into takes no input: commands would act on a list that is
// half entered. The window still repaints, and the progress dialog takes its cancel. The paste
// belongs to that window and ends with it.
class TListPaste : public QObject {
    Q_OBJECT
public:
    TListPaste(const TShownList& shown, QString text, QWidget* window, TPasteTiming timing = {});

    // Converts the first batch; the rest follow from the event loop.
    void Start();
    bool Running() const { return running_; }

signals:
    void Finished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RunBatch();
    void Finish();
    qsizetype PiecesFrom(qsizetype position) const;
    QWidget* Window() const { return static_cast<QWidget*>(parent()); }

    TShownList shown_;
    TPasteTiming timing_;
    std::vector<std::int32_t> values_;
    QString text_;
    qsizetype position_ = 0;
    bool running_ = false;
    bool cancelled_ = false;
    QElapsedTimer elapsed_;
    QPointer<QProgressDialog> progress_; // a child of the window, which may end first
};
