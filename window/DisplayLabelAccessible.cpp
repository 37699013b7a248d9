// What screen readers meet of a display label.
#include "DisplayLabelAccessible.h"

#include "AccessibleText.h"
#include "DisplayLabel.h"

#include <QAccessibleWidget>

#include <algorithm>

namespace {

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

} // namespace

QAccessibleInterface* DisplayLabelInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(TDisplayLabel::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new TDisplayLabelAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}
