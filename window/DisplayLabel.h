#pragma once

#include "Caption.h"
#include "IntList.h"
#include "work/ShownLine.h"

#include <QFrame>
#include <QString>
#include <QStringView>

#include <array>
#include <functional>
#include <string_view>

class QMenu;

// A one-line label that sizes itself to its text and is cheap however long the text grows: a
// list of ten million elements makes a caption of some eighty million characters. The caption is
// kept in storage of the label's own that grows in place, so that appending costs the same at
// any length; the width grows by the width of what was appended, and painting draws only the
// part that can be seen.
//
// Its parent clips what runs past the window, so the whole text stays within reach another way:
// a tooltip shows it wrapped, the context menu copies it (and the values of the list it shows,
// one per line), and screen readers get it through the label's text interface, its start and its
// end when it is long.
class TDisplayLabel : public QFrame, public TShownLine {
    Q_OBJECT
public:
    explicit TDisplayLabel(QWidget* parent = nullptr);

    // The caption: every view of the text (painting, size, tooltip, copy, what a screen reader
    // reads) is served from here, made from the part that each needs.
    const TCaption& Caption() const override { return caption_; }
    // The whole text, made afresh: for short captions, and for tests.
    QString text() const { return caption_.ToString(); }

    // Replaces the text and takes the size of it.
    void SetCaption(const QString& text) override;
    // The same for a text whose width has been measured already, through TextWidth and
    // AsciiWidth; nothing in it can fail, so that a list and its line change together.
    void SetCaption(TCaption text, qreal width) noexcept override;
    // Adds characters below 128 to the end of the text and grows by their width. Once MakeRoom
    // has made room for them, it cannot fail.
    void AppendCaption(std::string_view more) override;
    // Makes room for more characters at the end of the text, so that appending them cannot fail.
    // Throws std::bad_alloc when there is no memory for it; the text is then as it was.
    void MakeRoom(qsizetype more) override;

    // The width of a text in the label's font, character by character as long texts are measured,
    // and of a text of characters below 128.
    qreal TextWidth(QStringView text) const override;
    qreal AsciiWidth(std::string_view text) const override;

    // The list whose values the line shows, for copying them one per line; the source gives null
    // while the line shows no list.
    using TListSource = std::function<const TIntList*()>;
    void SetListSource(TListSource source) { listSource_ = std::move(source); }

    // The label's menu, «Копировать» and «Копировать как список», deleted when it closes; opened
    // by a right click on the label, and by the keyboard from the controls next to it. Copying
    // the list is long work for a long one: the label asks for it through CopyAsListRequested.
    QMenu* CreateMenu(QWidget* parent);
    // The list the line shows now, or null.
    const TIntList* ListShown() const;

signals:
    void CopyAsListRequested();
    // «Копировать» on a line too long to copy at once: copying it is long work.
    void CopyLineRequested();

public:
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Short texts are measured whole, as Qt lays them out; long ones a character at a time.
    qreal WidthOf(const TCaption& text) const;
    qreal WidthOf(std::string_view ascii) const;
    void MeasureCharacters();
    void Resize();
    // Replaces the text with one of the given width.
    void TakeCaption(TCaption text, qreal width) noexcept;

    TCaption caption_;
    qreal textWidth_ = 0;
    std::array<qreal, 128> asciiAdvance_{};
    int narrowestAdvance_ = 1;
    TListSource listSource_;
};

// Up to this many characters a changed caption is sent to screen readers whole; a longer one is
// announced as a change of name, which they then read as far as they need.
inline constexpr qsizetype AccessibleChangeLimit = 4096;

// Screen readers meet at most this many characters of a caption: a longer one, which only a list
// of thousands of elements makes, as its start and its end around an ellipsis. A screen reader
// asks for the whole text, or the whole line, again and again, and each answer crosses the
// session bus; of tens of millions of characters it would keep the window for seconds.
inline constexpr qsizetype AccessibleTextLimit = qsizetype{1} << 16;
