#include "DisplayLabel.h"

#include "Application.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// Up to this length a text is measured as a whole, so that kerning is taken into account;
// beyond it, character by character, which is exact for the digits and signs of long lists.
constexpr qsizetype WholeMeasureLimit = 256;

// A screen reader asks for a label's name again and again, and sends it across the session bus
// each time; the whole of a long list stays available through the text interface.
constexpr qsizetype NameLength = 4096;

constexpr char16_t Ellipsis = u'…';

// What a screen reader meets of a display label: static text whose name and text are the
// caption, with the text interface that lets it read a long caption piece by piece and follow
// its changes. QLabel's own interface would name an empty label after its group box, so that the
// label, the box and the edit box inside it would all sound alike.
class TDisplayLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TDisplayLabelAccessible(QWidget* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name) {
            return ShortenedInTheMiddle(Caption(), NameLength);
        }
        return QAccessibleWidget::text(type);
    }

    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}

    QString text(int startOffset, int endOffset) const override {
        const QString caption = Caption();
        const qsizetype start = std::clamp<qsizetype>(startOffset, 0, caption.size());
        const qsizetype end = std::clamp<qsizetype>(endOffset, start, caption.size());
        return caption.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Caption().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

private:
    QString Caption() const { return static_cast<const QLabel*>(widget())->text(); }
};

QAccessibleInterface* DisplayLabelInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(TDisplayLabel::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new TDisplayLabelAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

} // namespace

QString ShortenedInTheMiddle(const QString& text, qsizetype limit) {
    if (text.size() <= limit) {
        return text;
    }
    const qsizetype head = (limit - 1) / 2;
    const qsizetype tail = limit - 1 - head;
    return text.left(head) + QChar(Ellipsis) + text.right(tail);
}

QString WrappedForTip(const QString& text, qsizetype lineLength, qsizetype maxLines) {
    const qsizetype lines = (text.size() + lineLength - 1) / lineLength;
    QStringList wrapped;
    if (lines <= maxLines) {
        for (qsizetype at = 0; at < text.size(); at += lineLength) {
            wrapped.append(text.mid(at, lineLength));
        }
        return wrapped.join(QLatin1Char('\n'));
    }
    // The head is cut from the start and the tail from the end, so that both ends stay whole.
    const qsizetype headLines = (maxLines - 1) / 2;
    const qsizetype tailLines = maxLines - 1 - headLines;
    for (qsizetype line = 0; line < headLines; ++line) {
        wrapped.append(text.mid(line * lineLength, lineLength));
    }
    wrapped.append(QString(QChar(Ellipsis)));
    for (qsizetype line = tailLines; line > 0; --line) {
        wrapped.append(text.mid(text.size() - line * lineLength, lineLength));
    }
    return wrapped.join(QLatin1Char('\n'));
}

void TDisplayLabel::InstallAccessibility() {
    QAccessible::installFactory(DisplayLabelInterface);
}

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
    if (text.size() <= WholeMeasureLimit) {
        return metrics.horizontalAdvance(text);
    }
    qreal width = 0;
    for (QChar c : text) {
        width += c.unicode() < 128 ? asciiAdvance_[c.unicode()] : metrics.horizontalAdvance(c);
    }
    return width;
}

void TDisplayLabel::Show(const QString& text, qreal width) {
    QLabel::setText(text);
    measured_ = QLabel::text();
    textWidth_ = width;
    adjustSize();
}

void TDisplayLabel::Remeasure() const {
    const QString shown = text();
    if (shown.constData() != measured_.constData() || shown.size() != measured_.size()) {
        measured_ = shown;
        textWidth_ = WidthOf(shown);
    }
}

void TDisplayLabel::SetCaption(const QString& text) {
    const QString before = this->text();
    Show(text, WidthOf(text));
    if (before != text) {
        QAccessibleTextUpdateEvent changed(this, 0, before, text);
        QAccessible::updateAccessibility(&changed);
    }
}

void TDisplayLabel::AppendCaption(const QString& more) {
    // Buffers in powers of two: the allocator then sees the same few sizes again and again and
    // reuses freed blocks, instead of mapping fresh pages for every slightly longer caption.
    const QString current = text();
    QString whole;
    whole.reserve(static_cast<qsizetype>(qNextPowerOfTwo(quint64(current.size() + more.size()))));
    whole.append(current).append(more);
    Remeasure();
    Show(whole, whole.size() <= WholeMeasureLimit ? WidthOf(whole) : textWidth_ + WidthOf(more));
    if (!more.isEmpty()) {
        QAccessibleTextInsertEvent inserted(this, static_cast<int>(current.size()), more);
        QAccessible::updateAccessibility(&inserted);
    }
}

QSize TDisplayLabel::sizeHint() const {
    Remeasure();
    const QMargins margins = contentsMargins();
    const qreal width = std::ceil(textWidth_) + margins.left() + margins.right();
    return {static_cast<int>(std::min<qreal>(width, QWIDGETSIZE_MAX)),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

QSize TDisplayLabel::minimumSizeHint() const {
    return sizeHint();
}

bool TDisplayLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (text().isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), WrappedForTip(text()), this);
        }
        return true;
    }
    return QLabel::event(event);
}

void TDisplayLabel::contextMenuEvent(QContextMenuEvent* event) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(QString::fromUtf16(CopyItemText));
    copy->setEnabled(!text().isEmpty());
    connect(copy, &QAction::triggered, this,
            [this] { Guard([this] { QGuiApplication::clipboard()->setText(text()); }); });
    menu->popup(event->globalPos());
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
        measured_ = text();
        textWidth_ = WidthOf(measured_);
        adjustSize();
    }
}
