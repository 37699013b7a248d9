// The entry boxes' context menu.
#include "EditMenu.h"

#include "ClipboardRead.h"
#include "WindowTexts.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace {

// The values index both IconNames and icons, so the order here must match the order of the names,
// and ItemCount must stay last because it sizes both arrays.
enum TItem : std::size_t { Undo, Redo, Cut, Copy, Paste, Delete, SelectAll, ItemCount };

constexpr std::array<const char*, ItemCount> IconNames = {
    "edit-undo",  "edit-redo",   "edit-cut",       "edit-copy",
    "edit-paste", "edit-delete", "edit-select-all"};

// The theme's icon of each item once looked up; a null icon where the theme has none.
std::array<std::optional<QIcon>, ItemCount> icons;

// Serves the icon from the cache, filling it on the first request for that item, whether that
// comes from the idle look-up or from a menu being built. The static's initializer runs once, so
// the clearing routine is registered a single time.
const QIcon& IconOf(TItem item) {
    // Icons belong to the application object and go before it.
    static const bool forgotten = (qAddPostRoutine([] { icons = {}; }), true);
    Q_UNUSED(forgotten);
    std::optional<QIcon>& icon = icons[item];
    // An empty optional means not looked up yet. A null icon still fills it, so an item the theme
    // lacks is not searched for again.
    if (!icon) {
        const QString name = QLatin1String(IconNames[item]);
        icon = QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : QIcon();
    }
    return *icon;
}

// Looks up one item per turn of the event loop, so that other events are handled in between.
// Started at 0 it looks up items 0 to 6, and the call with 7 ends the chain; so does the
// destruction of the context, which drops the pending timer.
void LookUpFrom(QObject* context, std::size_t item) {
    if (item == ItemCount) {
        return;
    }
    IconOf(static_cast<TItem>(item));
    QTimer::singleShot(0, context, [context, item] { LookUpFrom(context, item + 1); });
}

} // namespace

// Returns before any look-up is done; a menu created before the chain ends looks up the icons it
// still lacks.
void LookUpEditMenuIcons(QObject* context) {
    QTimer::singleShot(0, context, [context] { LookUpFrom(context, 0); });
}

// What is enabled is decided once, as the menu is built, so a menu should be created afresh for
// each opening. Both functions are called unchecked and must not be empty.
QMenu* CreateEditMenu(QLineEdit* edit, std::function<void()> paste,
                      std::function<void()> pasteAsList) {
    const bool clipboardHasText = ClipboardMayHoldText();
    auto* menu = new QMenu(edit);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Said by a screen reader as the menu opens: which box it edits.
    menu->setAccessibleName(edit->accessibleName());
    const auto item = [menu](TItem which, const char* text, bool enabled,
                             QKeySequence::StandardKey key = QKeySequence::UnknownKey) {
        // Qt's own texts, in the language of its translation.
        QString caption = QCoreApplication::translate("QLineEdit", text);
        // The keys are only shown, after the tab; the action itself gets no shortcut.
        if (key != QKeySequence::UnknownKey) {
            caption += QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
        }
        QAction* action = menu->addAction(IconOf(which), caption);
        action->setEnabled(enabled);
        return action;
    };
    const bool selected = edit->hasSelectedText();
    // A selection is one unbroken piece of the text, so equal lengths mean all of it: with 3 of 3
    // characters selected there is nothing left to select, with 2 of 3 there is.
    const bool all = !edit->text().isEmpty() && edit->selectedText().size() == edit->text().size();
    QObject::connect(item(Undo, "&Undo", edit->isUndoAvailable(), QKeySequence::Undo),
                     &QAction::triggered, edit, &QLineEdit::undo);
    QObject::connect(item(Redo, "&Redo", edit->isRedoAvailable(), QKeySequence::Redo),
                     &QAction::triggered, edit, &QLineEdit::redo);
    menu->addSeparator();
    QObject::connect(item(Cut, "Cu&t", selected, QKeySequence::Cut), &QAction::triggered, edit,
                     &QLineEdit::cut);
    QObject::connect(item(Copy, "&Copy", selected, QKeySequence::Copy), &QAction::triggered, edit,
                     &QLineEdit::copy);
    QObject::connect(
        item(Paste, "&Paste", clipboardHasText && !edit->isReadOnly(), QKeySequence::Paste),
        &QAction::triggered, edit, std::move(paste));
    // Without a selection, del would remove the character after the cursor, so the item needs one.
    QObject::connect(item(Delete, "Delete", selected), &QAction::triggered, edit, &QLineEdit::del);
    menu->addSeparator();
    QObject::connect(
        item(SelectAll, "Select All", !edit->text().isEmpty() && !all, QKeySequence::SelectAll),
        &QAction::triggered, edit, &QLineEdit::selectAll);
    menu->addSeparator();
    QAction* asList = menu->addAction(QString::fromUtf16(PasteAsListText));
    asList->setEnabled(clipboardHasText);
    QObject::connect(asList, &QAction::triggered, edit, std::move(pasteAsList));
    return menu;
}
