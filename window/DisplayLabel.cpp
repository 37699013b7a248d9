#include "DisplayLabel.h"

#include "AccessibleFactory.h"
#include "Application.h"
#include "IntText.h"
#include "Utf8.h"
#include "WindowTexts.h"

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
#include <climits>
#include <cmath>
#include <string>
#include <utility>

namespace {

// Up to this length a text is measured as a whole, so that kerning is taken into account;
// beyond it, character by character, which is exact for the digits and signs of long lists.
constexpr qsizetype WholeMeasureLimit = 256;

constexpr char16_t Ellipsis = u'…';

// What a screen reader meets of a display label: static text whose name and text are the
// caption, with the text interface that lets it read a long caption piece by piece and follow
// its changes.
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

    // A screen reader asks for the name again and again, and it crosses the session bus each
    // time; the whole of a long list stays available through the text interface.
    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name) {
            return ShortenedInTheMiddle(Caption(), AccessibleChangeLimit);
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
        const QString& caption = Caption();
        const qsizetype start = std::clamp<qsizetype>(startOffset, 0, caption.size());
        const qsizetype end = std::clamp<qsizetype>(endOffset, start, caption.size());
        return caption.mid(start, end - start);
    }
    int characterCount() const override {
        return static_cast<int>(std::min<qsizetype>(Caption().size(), INT_MAX));
    }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

private:
    const QString& Caption() const { return static_cast<const TDisplayLabel*>(widget())->text(); }
};

QAccessibleInterface* DisplayLabelInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(TDisplayLabel::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new TDisplayLabelAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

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

TDisplayLabel::TDisplayLabel(QWidget* parent) : QFrame(parent) {
    InstallAccessibleFactory<DisplayLabelInterface>();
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

qreal TDisplayLabel::WidthOf(QStringView text) const {
    if (text.size() <= WholeMeasureLimit) {
        return QFontMetricsF(font()).horizontalAdvance(text.toString());
    }
    return TextWidth(text);
}

qreal TDisplayLabel::TextWidth(QStringView text) const {
    const QFontMetricsF metrics(font());
    qreal width = 0;
    for (QChar c : text) {
        width += c.unicode() < 128 ? asciiAdvance_[c.unicode()] : metrics.horizontalAdvance(c);
    }
    return width;
}

qreal TDisplayLabel::AsciiWidth(std::string_view text) const {
    qreal width = 0;
    for (char c : text) {
        width += asciiAdvance_[static_cast<unsigned char>(c) & 127];
    }
    return width;
}

void TDisplayLabel::Resize() {
    updateGeometry();
    adjustSize();
    update();
}

void TDisplayLabel::SetCaption(QString text) {
    const qreal width = WidthOf(text);
    TakeCaption(std::move(text), width);
}

void TDisplayLabel::SetCaption(QString text, qreal width) {
    // A short text is measured whole, as SetCaption(text) measures it.
    const qreal measured = text.size() <= WholeMeasureLimit ? WidthOf(text) : width;
    TakeCaption(std::move(text), measured);
}

void TDisplayLabel::TakeCaption(QString text, qreal width) {
    if (text == caption_) {
        return;
    }
    textWidth_ = width;
    if (caption_.size() <= AccessibleChangeLimit && text.size() <= AccessibleChangeLimit) {
        QAccessibleTextUpdateEvent changed(this, 0, caption_, text);
        caption_ = std::move(text);
        QAccessible::updateAccessibility(&changed);
    } else {
        // Sent whole, the old and the new caption would each cross the bus in one message.
        caption_ = std::move(text);
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
    Resize();
}

void TDisplayLabel::MakeRoom(qsizetype more) {
    const qsizetype needed = caption_.size() + more;
    if (needed > caption_.capacity()) {
        // Grown by half again, so that entering element after element costs the same at any
        // length.
        caption_.reserve(std::max(needed, caption_.capacity() + caption_.capacity() / 2));
    }
}

void TDisplayLabel::AppendCaption(QStringView more) {
    if (more.isEmpty()) {
        return;
    }
    MakeRoom(more.size());
    const qsizetype at = caption_.size();
    // Appended in place: the caption grows geometrically and is not shared, so an entry costs
    // the same however long the list already is.
    caption_.append(more);
    textWidth_ =
        caption_.size() <= WholeMeasureLimit ? WidthOf(caption_) : textWidth_ + WidthOf(more);
    if (more.size() <= AccessibleChangeLimit) {
        QAccessibleTextInsertEvent inserted(
            this, static_cast<int>(std::min<qsizetype>(at, INT_MAX)), more.toString());
        QAccessible::updateAccessibility(&inserted);
    } else {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
    Resize();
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

bool TDisplayLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (caption_.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), WrappedForTip(caption_), this);
        }
        return true;
    }
    return QFrame::event(event);
}

const TIntList* TDisplayLabel::ListShown() const {
    return listSource_ ? listSource_() : nullptr;
}

QMenu* TDisplayLabel::CreateMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(QString::fromUtf16(CopyItemText));
    copy->setEnabled(!caption_.isEmpty());
    connect(copy, &QAction::triggered, this,
            [this] { Guard([this] { QGuiApplication::clipboard()->setText(caption_); }); });
    QAction* copyList = menu->addAction(QString::fromUtf16(CopyAsListItemText));
    const TIntList* list = ListShown();
    copyList->setEnabled(list != nullptr && list->Started);
    connect(copyList, &QAction::triggered, this, [this] {
        // Read again when chosen: the menu may have stayed open while the list changed.
        if (const TIntList* shown = ListShown()) {
            emit CopyAsListRequested(shown);
        }
    });
    return menu;
}

void TCaptionBuilder::Append(QStringView text) {
    text_.append(text);
    if (width_ < QWIDGETSIZE_MAX) {
        width_ += label_->TextWidth(text);
    }
}

void TCaptionBuilder::AppendAscii(std::string_view text) {
    text_.append(QLatin1StringView(text.data(), static_cast<qsizetype>(text.size())));
    // No label is wider than this: once there, the rest of a long text need not be measured.
    if (width_ < QWIDGETSIZE_MAX) {
        width_ += label_->AsciiWidth(text);
    }
}

void TCaptionBuilder::ShowIn(TDisplayLabel& label) {
    label.SetCaption(std::exchange(text_, QString()), std::exchange(width_, 0));
}

void TDisplayLabel::contextMenuEvent(QContextMenuEvent* event) {
    CreateMenu(this)->popup(event->globalPos());
}

void TDisplayLabel::paintEvent(QPaintEvent* event) {
    const QRect area = contentsRect();
    // Every character is at least as wide as the narrowest, so this many cover the part of the
    // label that is being painted; the rest would be clipped anyway.
    const qsizetype visible = (event->rect().right() - area.left()) / narrowestAdvance_ + 2;
    const QString shown = caption_.left(std::max<qsizetype>(visible, 0));
    QPainter painter(this);
    // Drawn as a plain label draws its text: at the left, centred in its height.
    style()->drawItemText(&painter, area, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(),
                          shown, foregroundRole());
}

void TDisplayLabel::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        MeasureCharacters();
        textWidth_ = WidthOf(caption_);
        Resize();
    }
}
