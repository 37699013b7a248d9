// The display lines: a list's elements, and the result line.
#include "DisplayLabel.h"

#include "AccessibleFactory.h"
#include "AccessibleText.h"
#include "Guard.h"
#include "TipText.h"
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
#include <utility>

namespace {

// Up to this length a text is measured as a whole, so that kerning is taken into account;
// beyond it, character by character, which is exact for the digits and signs of long lists.
constexpr qsizetype WholeMeasureLimit = 256;

// Up to this many characters a line is copied at once; a longer one as long work: its text on the
// clipboard takes two bytes a character, made afresh.
constexpr qsizetype CopiedAtOnceLimit = qsizetype{1} << 20;

// What a screen reader meets of a display label: static text whose name and text are the
// caption, with the text interface that lets it read a long caption piece by piece and follow
// its changes.
class TDisplayLabelAccessible : public QAccessibleWidget,
                                public TPieceQueries<TDisplayLabelAccessible> {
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
            return Caption().Shortened(AccessibleChangeLimit);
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

    // The text a screen reader reads: the caption, or its start and its end when it is long.
    QString text(int startOffset, int endOffset) const override {
        const TCaption& caption = Caption();
        if (caption.size() > AccessibleTextLimit) {
            return caption.Shortened(AccessibleTextLimit)
                .mid(startOffset, std::max(endOffset - startOffset, 0));
        }
        const qsizetype start = std::clamp<qsizetype>(startOffset, 0, caption.size());
        const qsizetype end = std::clamp<qsizetype>(endOffset, start, caption.size());
        return caption.Mid(start, end - start);
    }
    int characterCount() const override {
        return static_cast<int>(std::min(Caption().size(), AccessibleTextLimit));
    }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

    // The text whose pieces a reader asks for, Qt's own search for them ending neither at the end
    // of the text nor at a sign that starts it. The line has no cursor: offset -2 stands for its
    // start.
    QString PieceText() const { return text(0, characterCount()); }
    int PieceCursor() const { return 0; }

private:
    const TCaption& Caption() const {
        return static_cast<const TDisplayLabel*>(widget())->Caption();
    }
};

// Installed as an accessibility factory by the first label.
QAccessibleInterface* DisplayLabelInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(TDisplayLabel::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new TDisplayLabelAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

} // namespace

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

qreal TDisplayLabel::WidthOf(const TCaption& text) const {
    if (text.size() <= WholeMeasureLimit) {
        return QFontMetricsF(font()).horizontalAdvance(text.ToString());
    }
    const auto [head, tail] = text.Parts(0, text.size());
    return TextWidth(head) + AsciiWidth(tail);
}

qreal TDisplayLabel::WidthOf(std::string_view ascii) const {
    if (static_cast<qsizetype>(ascii.size()) <= WholeMeasureLimit) {
        return QFontMetricsF(font()).horizontalAdvance(
            QString::fromLatin1(ascii.data(), static_cast<qsizetype>(ascii.size())));
    }
    return AsciiWidth(ascii);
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

void TDisplayLabel::SetCaption(const QString& text) {
    TCaption caption(text);
    const qreal width = WidthOf(caption);
    TakeCaption(std::move(caption), width);
}

void TDisplayLabel::SetCaption(TCaption text, qreal width) noexcept {
    // A short text is measured whole, as SetCaption(text) measures it.
    qreal measured = width;
    if (text.size() <= WholeMeasureLimit) {
        try {
            measured = WidthOf(text);
        } catch (...) {
            // The width given stands in.
        }
    }
    TakeCaption(std::move(text), measured);
}

void TDisplayLabel::TakeCaption(TCaption text, qreal width) noexcept {
    if (text == caption_) {
        return;
    }
    textWidth_ = width;
    const TCaption old = std::exchange(caption_, std::move(text));
    // The text is in place. What follows tells screen readers and the layout of it, and may ask
    // for memory: when none is left, the label still shows the text of its list, only its size
    // and the screen reader's copy lag behind.
    try {
        if (old.size() <= AccessibleChangeLimit && caption_.size() <= AccessibleChangeLimit) {
            QAccessibleTextUpdateEvent changed(this, 0, old.ToString(), caption_.ToString());
            QAccessible::updateAccessibility(&changed);
        } else {
            // Sent whole, the old and the new caption would each cross the bus in one message.
            QAccessibleEvent changed(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&changed);
        }
        Resize();
    } catch (...) {
        // Nothing else to do.
    }
}

void TDisplayLabel::MakeRoom(qsizetype more) {
    const qsizetype needed = caption_.size() + more;
    if (needed > caption_.Capacity()) {
        // Grown by half again, so that entering element after element costs the same at any
        // length.
        caption_.Reserve(std::max(needed, caption_.Capacity() + caption_.Capacity() / 2) -
                         caption_.size());
    }
}

void TDisplayLabel::AppendCaption(std::string_view more) {
    if (more.empty()) {
        return;
    }
    MakeRoom(static_cast<qsizetype>(more.size()));
    const qsizetype at = caption_.size();
    // Appended in place: the caption grows geometrically, so an entry costs the same however
    // long the list already is. With the room made, this cannot fail.
    caption_.AppendAscii(more);
    // The text is in place, as its list is; what follows may ask for memory, and when none is
    // left only the label's size and the screen reader's copy lag behind.
    try {
        textWidth_ =
            caption_.size() <= WholeMeasureLimit ? WidthOf(caption_) : textWidth_ + WidthOf(more);
        if (more.size() <= AccessibleChangeLimit && caption_.size() <= AccessibleTextLimit) {
            QAccessibleTextInsertEvent inserted(
                this, static_cast<int>(std::min<qsizetype>(at, INT_MAX)),
                QString::fromLatin1(more.data(), static_cast<qsizetype>(more.size())));
            QAccessible::updateAccessibility(&inserted);
        } else {
            QAccessibleEvent changed(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&changed);
        }
        Resize();
    } catch (...) {
        // Nothing else to do.
    }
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
    connect(copy, &QAction::triggered, this, [this] {
        if (caption_.size() > CopiedAtOnceLimit) {
            emit CopyLineRequested();
            return;
        }
        Guard([this] { QGuiApplication::clipboard()->setText(caption_.ToString()); });
    });
    QAction* copyList = menu->addAction(QString::fromUtf16(CopyAsListItemText));
    const TIntList* list = ListShown();
    copyList->setEnabled(list != nullptr && list->Started);
    connect(copyList, &QAction::triggered, this, [this] {
        // Read again when chosen: the menu may have stayed open while the list changed.
        if (ListShown() != nullptr) {
            emit CopyAsListRequested();
        }
    });
    return menu;
}

void TDisplayLabel::contextMenuEvent(QContextMenuEvent* event) {
    CreateMenu(this)->popup(event->globalPos());
}

void TDisplayLabel::paintEvent(QPaintEvent* event) {
    const QRect area = contentsRect();
    // Every character is at least as wide as the narrowest, so this many cover the part of the
    // label that is being painted; the rest would be clipped anyway.
    const qsizetype visible = (event->rect().right() - area.left()) / narrowestAdvance_ + 2;
    const QString shown = caption_.Mid(0, std::max<qsizetype>(visible, 0));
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
