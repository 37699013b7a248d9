#pragma once

// The main window, Form1, and the four lists it works on.
//
// The controls, by role. Each list has a frame with its entry box, its line and two buttons:
//   L1: GroupBox1 — Edit1 (entry), Label2 (its elements), Button1 (finish), Button5 (clear);
//   L2: GroupBox2 — Edit2 (entry), Label4 (its elements), Button2 (finish), Button6 (clear).
// Below the frames: Button4 (the intersection), Button3 (exit) and Label5, the result line.
//
// Where input goes. Every event reaches its named handler through the window's one gate,
// Command, whose guard is where a handler's failure becomes the error box: a key in an entry box
// goes through the window's event filter to Edit1KeyPress or Edit2KeyPress, «Вставить как список»
// in its menu to Edit1PasteAsList or Edit2PasteAsList, a click to ButtonNClick. Enter converts the
// box's text and appends it to the list and its line together (TShownList). Button4 runs the
// intersection (TIntersectionTask) as long work (TLongWork): a slice at a time, its outcome shown
// at once in Label5 and announced to screen readers (TAnnouncer). A paste as a list (TListPaste)
// and a copy as a list (TListCopy) run the same way. Cleared lists are freed while the window is
// idle (TIdleRelease).
//
// While long work runs, the window takes no command but exit, whichever way it is asked for: the
// window's table of commands says which command runs then, and every handler passes one gate
// that holds to it; input meant for the window is dropped, and an assistive tool's edit of an
// entry box waits too (TEditBox). Once the work is long enough for its progress window to come
// up, the controls whose commands wait are disabled, so that everyone, screen readers too, can
// tell that they are unavailable; the window looks as before once the work ends.

#include "ClipboardRead.h"
#include "DisplayLabel.h"
#include "EditBox.h"
#include "IntList.h"
#include "IntersectionRun.h"
#include "ShownList.h"
#include "work/IdleRelease.h"
#include "work/LongWork.h"

#include <QChar>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstddef>
#include <variant>
#include <vector>

class QGroupBox;
class QMouseEvent;
class TAnnouncer;
class QPushButton;

// The two entered lists, the intersection's working list and its result: unit-level state, since
// the window's commands and the intersection share them for the whole run. Matches holds one
// entry per pair of equal elements, as the intersection defines it; the window never shows it, so
// it is freed as soon as the result it led to is shown.
extern TIntList L1;
extern TIntList L2;
extern TIntList Matches;
extern TIntList L;

// The main window. Controls are reachable by name, as are the handlers, so that the commands can
// be driven both by real input and directly.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr, TWorkTiming timing = {});

    TDisplayLabel* Label5;
    QPushButton* Button3;
    QPushButton* Button4;
    QGroupBox* GroupBox1;
    TDisplayLabel* Label2;
    QPushButton* Button1;
    QPushButton* Button5;
    TEditBox* Edit1;
    QGroupBox* GroupBox2;
    TDisplayLabel* Label4;
    TEditBox* Edit2;
    QPushButton* Button2;
    QPushButton* Button6;

    void FormCreate();
    void Edit1KeyPress(QChar& Key);
    void Edit2KeyPress(QChar& Key);
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();

    // Paste as a list: the clipboard's numbers enter L1 or L2 as if each had been typed into the
    // box and Enter pressed. Reached from the edit boxes' context menus.
    void Edit1PasteAsList();
    void Edit2PasteAsList();
    // Paste into the box: the clipboard's text inserted at the cursor, as the box's own paste
    // does, but read without the window waiting on the program that holds it. Reached from the
    // boxes' menus, Ctrl+V and Shift+Insert.
    void Edit1Paste();
    void Edit2Paste();
    // Whether long work (a paste, an intersection, a copy as a list) is running; the window then
    // takes no command but exit.
    bool Working() const { return work_.Running(); }
    // Whether a modal box of the program (the error box) is up: nothing in the window runs until
    // it is closed, whichever way a command comes, as keys and clicks are held off by Qt.
    bool BoxShown() const;
    // Whether the window's commands run now: not while long work runs or a box is up, nor once
    // the window has been closed. Exit alone runs during long work too.
    bool CommandsOpen() const { return Admits(TDuringWork::Waits); }
    // Paces long work from its next slice on, as the window was made to.
    void SetWorkTiming(TWorkTiming timing) { work_.SetTiming(timing); }
    // How many slices the running work, or the last one, has taken so far.
    int WorkSlices() const { return work_.Slices(); }
    // Whether nothing is left to do: no long work, and the nodes of dropped lists all freed.
    bool Idle() const { return !work_.Running() && release_.Idle(); }
    // Tells a screen reader why a command it asked for waits in vain: long work runs, or a box
    // is up. Called once per press or edit refused.
    void CommandRefused();
    // A press of one of the window's buttons has come: it is refused whole (and its user told
    // why) while commands wait, or takes the button back from a press refused before.
    void ButtonPressed(const QPushButton* button);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The window's commands, one row each (commands_): the control a command is asked from, its
    // handler, and whether it runs while long work does. None runs while a box of the program is
    // up, nor once the window is closed. The rows give the buttons their clicks, long work what
    // it lets through and the controls it disables, and the gate, Command, its rule.
    enum class TDuringWork {
        Runs,
        // Waits, and its control is disabled once the progress window is up.
        Waits,
        // Waits, and its control stays as it is: it is a line, read during the work as before.
        WaitsReadable,
    };
    using THandler = std::variant<void (TForm1::*)(), void (TForm1::*)(QChar&),
                                  void (TForm1::*)(const TDisplayLabel*)>;
    struct TCommand {
        QWidget* Control;
        THandler Handler;
        TDuringWork DuringWork;
    };
    std::vector<TCommand> commands_;
    // Whether a command that runs so runs now.
    bool Admits(TDuringWork during) const;
    // Whether the commands of a control run now; a control of no command's takes none.
    bool Admits(const QWidget* control) const;
    // The one way into a handler: the guard that hands a failure to the error box, then the rule
    // of the handler's row. A command refused here is dropped without a word: what a user asks
    // for is weighed before it comes this far, by the press, the edit or the assistive call that
    // asks for it, each by the same rule (Admits), and its user told why (CommandRefused).
    template <class Body> void Command(const THandler& handler, Body&& body);

    // One of the two entered lists with the controls that belong to it, and the handlers that
    // its edit box reaches.
    struct TSide {
        TIntList* List;
        TEditBox* Edit;
        TDisplayLabel* Display;
        QPushButton* Finish;
        QPushButton* Clear;
        void (TForm1::*KeyPress)(QChar& Key);
        void (TForm1::*PasteAsList)();
        void (TForm1::*Paste)();
        std::size_t* Length;

        TShownList Shown() const { return {*List, Display, *Length}; }
    };
    std::array<TSide, 2> sides_{};
    std::array<std::size_t, 2> lengths_{};
    // The side a control belongs to; null for the controls of neither list.
    const TSide* SideOf(const QObject* control) const;

    void FitOuterSize();
    bool sizedForFrame_ = false;

    bool EditBoxEvent(const TSide& side, QEvent* event);
    bool ButtonEvent(QPushButton* button, QEvent* event);
    void KeyPress(const TSide& side, QChar& Key);
    void ClearSide(const TSide& side);
    void EmptyResultLine();
    // Told by the intersection once Label5 shows its outcome.
    void ResultShown(bool found) noexcept;
    void CopyAsList(const TDisplayLabel* line);
    void CopyLine(const TDisplayLabel* line);
    void PasteAsList(const TSide& side);
    // at: where an assistive tool puts the text; -1 for the cursor's place.
    void PasteIntoBox(const TSide& side, TSelection which, TFirstSlice first, int at = -1);
    void ShowEditMenu(const TSide& side, const QPoint& globalPos);
    // A middle click's release in an entry box: pastes the selection; false when it is the box's
    // to take as usual.
    bool PasteSelection(const TSide& side, const QMouseEvent& release);
    TDisplayLabel* LineOf(const QPushButton* button) const;
    void ShowLineMenu(TDisplayLabel* line, const QPoint& globalPos);
    void WireClick(QPushButton* button, void (TForm1::*handler)());
    // The buttons pressed while commands waited whose click has not come yet.
    QList<const QPushButton*> pressesRefused_;
    // The controls whose commands wait while long work runs, disabled once it has gone on for a
    // while, and enabled again, with the focus back where it was, when it ends.
    std::vector<QWidget*> WaitingControls() const;
    void DisableWaitingControls();
    void EnableWaitingControls();
    // Tells assistive tools that the window's busy state, long work running, has changed.
    void BusyChanged();
    // The window has been destroyed from outside: the program ends.
    void EndWithoutWindow();

    QPointer<QWidget> focusBeforeWork_;

    TAnnouncer* announcer_ = nullptr;
    bool closed_ = false;
    // Whether the result line shows the list L, as the last intersection said.
    bool resultShown_ = false;
    // What the intersection lays out, kept for the next press while the lists stand: pressed
    // again, or after entering a few more elements, it finds its memory in place, which for lists
    // of millions halves the time. It goes back to the system when a list is cleared, when an
    // intersection ends without its result, or once the window has gone half a minute without
    // one: an idle window should not hold hundreds of megabytes.
    TIntersectionSpace space_;
    QTimer spaceKept_;
    void ReleaseSpace();
    // Declared in this order so that a task dropped with the window still finds where its nodes go.
    TIdleRelease release_{nullptr};
    TLongWork work_;
};
