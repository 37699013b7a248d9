#pragma once

#include <QObject>

#include <functional>

class QLineEdit;
class QMenu;

// The context menu of an edit box: Qt's own items, with their texts, shortcuts, icons and states,
// and «Вставить как список». Qt's own menu reads the whole clipboard to enable its Paste item,
// megabytes that another program sends over only when asked, and may never send; this one asks
// nothing of that program, and offers to paste unless the clipboard is known to hold no text.
// Both pastes are the window's, which read the text without waiting on its holder. Deleted when
// it closes.
QMenu* CreateEditMenu(QLineEdit* edit, std::function<void()> paste,
                      std::function<void()> pasteAsList);

// Looks up the icon theme's icons for the menu's items, one in each turn of the event loop while
// the window has nothing else to do: a look-up of an icon the theme lacks reads the theme's
// folders, some milliseconds each, which opening the menu would otherwise wait for every time.
// A menu opened before they are all known looks up the rest itself.
void LookUpEditMenuIcons(QObject* context);
