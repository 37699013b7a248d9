// Texts made to fit where a long caption is shown whole: a tooltip, or a screen reader's name.
#include "TipText.h"

#include <QStringList>

namespace {

constexpr char16_t Ellipsis = u'…';

} // namespace

QString ShortenedInTheMiddle(QStringView text, qsizetype limit) {
    if (text.size() <= limit) {
        return text.toString();
    }
    const qsizetype head = (limit - 1) / 2;
    const qsizetype tail = limit - 1 - head;
    QString shortened;
    shortened.reserve(limit);
    shortened.append(text.left(head)).append(QChar(Ellipsis)).append(text.right(tail));
    return shortened;
}

QString WrappedForTip(QStringView text, qsizetype lineLength, qsizetype maxLines) {
    const qsizetype lines = (text.size() + lineLength - 1) / lineLength;
    QStringList wrapped;
    if (lines <= maxLines) {
        for (qsizetype at = 0; at < text.size(); at += lineLength) {
            wrapped.append(text.mid(at, lineLength).toString());
        }
        return wrapped.join(QLatin1Char('\n'));
    }
    // The head is cut from the start and the tail from the end, so that both ends stay whole.
    const qsizetype headLines = (maxLines - 1) / 2;
    const qsizetype tailLines = maxLines - 1 - headLines;
    for (qsizetype line = 0; line < headLines; ++line) {
        wrapped.append(text.mid(line * lineLength, lineLength).toString());
    }
    wrapped.append(QString(QChar(Ellipsis)));
    for (qsizetype line = tailLines; line > 0; --line) {
        wrapped.append(text.mid(text.size() - line * lineLength, lineLength).toString());
    }
    return wrapped.join(QLatin1Char('\n'));
}
