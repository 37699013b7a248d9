#pragma once

#include <QLineEdit>

#include <functional>

// A list's entry box. Its text changes only while the window takes commands: typing, menus and
// dropping are held off by the window while long work runs, and a screen reader or another
// assistive tool, which sets the text directly through the box's accessible interface, is asked
// to wait here. Qt's own interface for an entry box would change the text even of a disabled one.
class TEditBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TEditBox(QWidget* parent = nullptr);

    // Whether the window takes commands now; asked before an assistive tool's edit.
    void SetCommandsOpen(std::function<bool()> open) { commandsOpen_ = std::move(open); }
    // Told when an assistive tool's edit has been refused, so that its user learns of it.
    void SetRefused(std::function<void()> refused) { refused_ = std::move(refused); }
    // Whether an edit from outside may change the text now: the box is enabled, not read-only,
    // and the window takes commands.
    bool TakesEdits() const;
    // Whether an edit from outside may change the text now, as TakesEdits says; when it may not,
    // the refusal is told.
    bool TakeEdit();
    // How the window pastes into the box at a place, for an assistive tool's paste.
    void SetPaste(std::function<void(int at)> paste) { paste_ = std::move(paste); }
    // An assistive tool's paste at a place: the window's paste into the box, when the box takes
    // edits now; false, the refusal told, when it does not.
    bool PasteFromAssistiveTool(int at);

private:
    std::function<bool()> commandsOpen_;
    std::function<void()> refused_;
    std::function<void(int at)> paste_;
};
