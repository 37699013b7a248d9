#include "DisplayLabel.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

// Up to this length a text is measured as a whole, so that kerning is taken into account;
// beyond it, character by character, which is exact for the digits and signs of long lists.
constexpr qsizetype ExactLength = 256;

} // namespace

TDisplayLabel::TDisplayLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    MeasureCharacters();
}

void TDisplayLabel::MeasureCharacters() {
    // Fractional advances: rounded ones would drift by a pixel every few dozen characters.
    const QFontMetricsF metrics(font());
    qreal narrowest = metrics.horizontalAdvance(QLatin1Char('0'));
    for (std::size_t c = 0; c < asciiAdvance_.size(); ++c) {
        asciiAdvance_[c] = metrics.horizontalAdvance(QLatin1Char(static_cast<char>(c)));
        if (c >= 32 && asciiAdvance_[c] > 0) {
            narrowest = std::min(narrowest, asciiAdvance_[c]);
        }
    }
    narrowestAdvance_ = std::max(static_cast<int>(narrowest), 1);
}

qreal TDisplayLabel::WidthOf(const QString& text) const {
    const QFontMetricsF metrics(font());
    if (text.size() <= ExactLength) {
        return metrics.horizontalAdvance(text);
    }
    qreal width = 0;
    for (QChar c : text) {
        width += c.unicode() < 128 ? asciiAdvance_[c.unicode()] : metrics.horizontalAdvance(c);
    }
    return width;
}

void TDisplayLabel::SetCaption(const QString& text) {
    setText(text);
    textWidth_ = WidthOf(text);
    adjustSize();
}

void TDisplayLabel::AppendCaption(const QString& more) {
    // Buffers in powers of two: the allocator then sees the same few sizes again and again and
    // reuses freed blocks, instead of mapping fresh pages for every slightly longer caption.
    const QString current = text();
    QString whole;
    whole.reserve(static_cast<qsizetype>(qNextPowerOfTwo(quint64(current.size() + more.size()))));
    whole.append(current).append(more);
    setText(whole);
    textWidth_ = whole.size() <= ExactLength ? WidthOf(whole) : textWidth_ + WidthOf(more);
    adjustSize();
}

QSize TDisplayLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    const qreal width = std::ceil(textWidth_) + margins.left() + margins.right();
    return {static_cast<int>(std::min<qreal>(width, QWIDGETSIZE_MAX)),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

QSize TDisplayLabel::minimumSizeHint() const {
    return sizeHint();
}

void TDisplayLabel::paintEvent(QPaintEvent* event) {
    const QRect area = contentsRect();
    // Every character is at least as wide as the narrowest, so this many cover the part of the
    // label that is being painted; the rest would be clipped anyway.
    const qsizetype visible = (event->rect().right() - area.left()) / narrowestAdvance_ + 2;
    const QString shown = text().left(std::max<qsizetype>(visible, 0));
    QPainter painter(this);
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}

void TDisplayLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        MeasureCharacters();
        textWidth_ = WidthOf(text());
        adjustSize();
    }
}
