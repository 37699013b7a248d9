// Texts made to fit where a long caption is shown whole: a tooltip, or a screen reader's name.
#include "TipText.h"

#include <QStringList>

QString ShortenedInTheMiddle(QStringView text, qsizetype limit) {
    return TCaption(text).Shortened(limit);
}

QString WrappedForTip(QStringView text, qsizetype lineLength, qsizetype maxLines) {
    return WrappedForTip(TCaption(text), lineLength, maxLines);
}

QString WrappedForTip(const TCaption& text, qsizetype lineLength, qsizetype maxLines) {
    const qsizetype lines = (text.size() + lineLength - 1) / lineLength;
    QStringList wrapped;
    if (lines <= maxLines) {
        for (qsizetype at = 0; at < text.size(); at += lineLength) {
            wrapped.append(text.Mid(at, lineLength));
        }
        return wrapped.join(QLatin1Char('\n'));
    }
    // The head is cut from the start and the tail from the end, so that both ends stay whole.
    const qsizetype headLines = (maxLines - 1) / 2;
    const qsizetype tailLines = maxLines - 1 - headLines;
    for (qsizetype line = 0; line < headLines; ++line) {
        wrapped.append(text.Mid(line * lineLength, lineLength));
    }
    wrapped.append(QString(QChar(TCaption::Ellipsis)));
    for (qsizetype line = tailLines; line > 0; --line) {
        wrapped.append(text.Mid(text.size() - line * lineLength, lineLength));
    }
    return wrapped.join(QLatin1Char('\n'));
}
