#pragma once

#include "Caption.h"

#include <QString>
#include <QStringView>

#include <string_view>

// What long work sees of the window, and all it sees: a line whose text it reads, measures as the
// line draws it and replaces whole, and the word it gives screen readers. The window's widgets
// stand behind them (TDisplayLabel, TAnnouncer); the tasks know no widget of the window's.

class TShownLine {
public:
    virtual const TCaption& Caption() const = 0;
    // The width of a text in the line's font, character by character as long texts are
    // measured, and of a text of characters below 128.
    virtual qreal TextWidth(QStringView text) const = 0;
    virtual qreal AsciiWidth(std::string_view text) const = 0;
    // Replaces the text and takes the size of it.
    virtual void SetCaption(const QString& text) = 0;
    // The same for a text measured already; nothing in it can fail, so that a list and its line
    // change together.
    virtual void SetCaption(TCaption text, qreal width) noexcept = 0;
    // Makes room for more characters at the end of the text, so that appending them cannot fail;
    // throws std::bad_alloc when there is no memory for it, the text then as it was.
    virtual void MakeRoom(qsizetype more) = 0;
    // Adds characters below 128 to the end of the text, in the room MakeRoom made.
    virtual void AppendCaption(std::string_view more) = 0;

protected:
    ~TShownLine() = default;
};

// Lines said to screen readers wherever the focus is.
class TAnnouncements {
public:
    virtual void Announce(const QString& text) = 0;

protected:
    ~TAnnouncements() = default;
};
