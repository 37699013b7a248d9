#pragma once

#include <QFontMetricsF>
#include <QString>

// The error box's text: the message, with a period added unless it already ends in one or in a
// character that sorts before it.
QString ErrorBoxText(const QString& message);

// A text as the error box quotes it: each character that shows nothing (a control, a zero-width
// or direction mark, a joiner, a space other than the blank) stands as its code, «<U+200B>», so
// that a text that looks like a number is seen not to be one. Everything else stands as typed.
QString VisibleText(const QString& typed);

// The message and details the error box shows for a text that did not convert, each with its
// closing period. The message quotes the text as VisibleText gives it, whole when it takes at
// most room pixels on one line; a longer text would push the box past the screen, so the box then
// quotes it shortened in the middle and keeps the whole message as its details. A text with
// right-to-left characters is set apart, so that the message still reads left to right and the
// text keeps its own order inside the apostrophes.
struct TErrorBoxContent {
    QString Text;
    QString Details;
};
TErrorBoxContent ConversionErrorContent(const QString& typed, const QFontMetricsF& metrics,
                                        qreal room);
