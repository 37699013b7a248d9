// The entry boxes, and what screen readers and other assistive tools meet of them.
#include "EditBox.h"

#include "AccessibleFactory.h"
#include "AccessibleText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>

#include <algorithm>

namespace {

// An entry box as assistive tools meet it: editable text they can read piece by piece, select and
// move the cursor in, and change, which it lets them do only while the box takes edits.
class TEditBoxAccessible : public QAccessibleWidget,
                           public TPieceQueries<TEditBoxAccessible>,
                           public QAccessibleEditableTextInterface {
public:
    explicit TEditBoxAccessible(QWidget* box) : QAccessibleWidget(box, QAccessible::EditableText) {
        // addControllingSignal finds a signal by its signature written as text, so the strings
        // must match QLineEdit's declarations, argument types included. Objects connected to these
        // signals are then reported as related to the box.
        addControllingSignal(QStringLiteral("textChanged(QString)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    // Each interface is a separate base of this object, at its own address. The cast to the exact
    // base has to come before the pointer turns into void*, because the caller casts it straight
    // back to that interface.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Value) {
            return Box()->text();
        }
        return QAccessibleWidget::text(type);
    }
    // TakeEdit may announce a refusal, so it is asked only when the value is about to change.
    // After a refusal nothing more happens here and the text stays.
    void setText(QAccessible::Text type, const QString& text) override {
        if (type != QAccessible::Value) {
            QAccessibleWidget::setText(type, text);
        } else if (Box()->TakeEdit()) {
            Box()->setText(text);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        // This tells only of the box's own read-only flag. While the window holds commands back
        // the box may still look editable here, and an edit tried then is turned down by TakeEdit.
        state.readOnly = Box()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // The text.
    QString text(int startOffset, int endOffset) const override {
        if (startOffset > endOffset) {
            return {};
        }
        return Box()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Box()->text().size()); }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = offset; // an entry box's text has no attributes
        *endOffset = offset;
        return {};
    }

    // The cursor and the selection: moving them changes no text.
    int cursorPosition() const override { return Box()->cursorPosition(); }
    void setCursorPosition(int position) override { Box()->setCursorPosition(position); }
    int selectionCount() const override { return Box()->hasSelectedText() ? 1 : 0; }
    void selection(int index, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
        // Another index, or no selection, leaves the empty range set above. The end offset is
        // exclusive: a selection of 3 characters from 2 gives 2 and 5.
        if (index == 0 && Box()->hasSelectedText()) {
            *startOffset = Box()->selectionStart();
            *endOffset = *startOffset + Box()->selectionLength();
        }
    }
    // The box holds a single selection, so adding one replaces whatever was selected.
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int index) override {
        if (index == 0) {
            Box()->deselect();
        }
    }
    void setSelection(int index, int startOffset, int endOffset) override {
        if (index == 0) {
            // QLineEdit takes a length where the interface gives an end. Offsets 5 and 2 give -3,
            // which selects the same characters backwards and leaves the cursor at 2.
            Box()->setSelection(startOffset, endOffset - startOffset);
        }
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        // The box scrolls to keep its cursor in view. The end is visited first and the start last,
        // so that the start is what surely shows when the substring is wider than the box. The
        // cursor stays at startIndex, and any selection is dropped.
        Box()->setCursorPosition(endIndex);
        Box()->setCursorPosition(startIndex);
    }

    // Where the characters stand on the screen, for magnifiers and mouse review.
    QRect characterRect(int offset) const override {
        const QString text = Box()->text();
        // The offset just past the last character is refused too, since no character stands there
        // for text.at to read.
        if (offset < 0 || offset >= text.size()) {
            return {};
        }
        // The box scrolls a long text; the cursor's place tells by how much.
        const QFontMetrics metrics(Box()->font());
        const QRect cursor = Box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // Where the text's first character would stand, left of the box when it is scrolled. With
        // the cursor at x = 40 after 10 characters of 7 pixels, the origin is 40 - 70 = -30, and
        // the character at offset 5 starts at -30 + 35 = 5.
        const int origin =
            cursor.x() - metrics.horizontalAdvance(text.left(Box()->cursorPosition()));
        const QRect character(origin + metrics.horizontalAdvance(text.left(offset)), cursor.y(),
                              metrics.horizontalAdvance(text.at(offset)), cursor.height());
        return {Box()->mapToGlobal(character.topLeft()), character.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        // The point comes in screen coordinates and cursorPositionAt expects the box's own.
        return Box()->cursorPositionAt(Box()->mapFromGlobal(point));
    }

    // Changes, each as one new text, which the box takes only while it takes edits.
    void deleteText(int startOffset, int endOffset) override {
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    // Deleting is replacing with nothing and inserting is replacing an empty range, so all three
    // edits pass the one TakeEdit check, and a refused edit is told once.
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        if (!Box()->TakeEdit()) {
            return;
        }
        const QString old = Box()->text();
        // The start is clamped first and then bounds the end from below, so the length replaced is
        // never negative. In "1, 2, 3", replacing 3 to 4 with "25" gives "1, 25, 3".
        const qsizetype start = std::clamp<qsizetype>(startOffset, 0, old.size());
        // An end of -1 stands for the end of the text.
        const qsizetype end =
            endOffset < 0 ? old.size() : std::clamp<qsizetype>(endOffset, start, old.size());
        // setText also clears the undo history and the selection and moves the cursor to the end.
        Box()->setText(QString(old).replace(start, end - start, text));
    }

    // The text whose pieces a reader asks for, Qt's own search for them ending neither at the end
    // of the text nor at a sign that starts it; offset -2 stands for the cursor.
    QString PieceText() const { return Box()->text(); }
    int PieceCursor() const { return cursorPosition(); }

private:
    TEditBox* Box() const { return static_cast<TEditBox*>(widget()); }
};

QAccessibleInterface* EditBoxInterface(const QString& className, QObject* object) {
    // Qt offers an object's class names to the factories from the most derived upwards. Null means
    // "not mine" and lets the search go on.
    if (className == QLatin1String(TEditBox::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new TEditBoxAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

} // namespace

TEditBox::TEditBox(QWidget* parent) : QLineEdit(parent) {
    InstallAccessibleFactory<EditBoxInterface>();
}

bool TEditBox::TakesEdits() const {
    // With no callback set, the window counts as taking commands; calling an empty std::function
    // would throw.
    return isEnabled() && !isReadOnly() && (!commandsOpen_ || commandsOpen_());
}

bool TEditBox::TakeEdit() {
    if (TakesEdits()) {
        return true;
    }
    // The refusal callback is optional, and it runs before the caller learns the answer.
    if (refused_) {
        refused_();
    }
    return false;
}

bool TEditBox::PasteFromAssistiveTool(int at) {
    if (!TakeEdit() || !paste_) {
        return false;
    }
    paste_(at);
    return true;
}
