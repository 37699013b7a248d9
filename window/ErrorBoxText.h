#pragma once

#include <QFontMetricsF>
#include <QString>

// What the error box says for a failure that carries no message of its own ("Unknown error").
inline constexpr char16_t UnknownErrorText[] = u"Неизвестная ошибка";

// The error box's text: the message, with a period added unless it already ends in one or in a
// character that sorts before it.
QString ErrorBoxText(const QString& message);

// The message and details the error box shows for a text that did not convert, each with its
// closing period. The message stands exactly as it is when the text takes at most room pixels on
// one line; a longer text would push the box past the screen, so the box then quotes it shortened
// in the middle and keeps the whole message as its details. Where, when given, says where the text
// stood and opens the details. A text with right-to-left characters or direction controls is set
// apart, so that the message still reads left to right and the text keeps its own order inside
// the apostrophes.
struct TErrorBoxContent {
    QString Text;
    QString Details;
};
TErrorBoxContent ConversionErrorContent(const QString& typed, const QString& where,
                                        const QFontMetricsF& metrics, qreal room);
