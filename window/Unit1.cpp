// The main window: its controls, how input reaches the handlers, and the handlers.
#include "Unit1.h"

#include "AccessibleFactory.h"
#include "Announcer.h"
#include "Application.h"
#include "AssistiveGate.h"
#include "EditMenu.h"
#include "FormGeometry.h"
#include "IntText.h"
#include "Utf8.h"
#include "WindowTexts.h"
#include "WindowWatch.h"
#include "work/BoxPaste.h"
#include "work/IntersectionTask.h"
#include "work/LineCopy.h"
#include "work/ListCopy.h"
#include "work/ListPaste.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QWindow>

#include <algorithm>

TIntList L1;
TIntList L2;
TIntList Matches;
TIntList L;

namespace {

constexpr char16_t EnterKey = 13;

// How long the intersection's workspace is kept after its last use.
constexpr int SpaceKeptMilliseconds = 30 * 1000;

TDisplayLabel* MakeLabel(QWidget* parent, const char* name, QPoint place, bool bold) {
    auto* label = new TDisplayLabel(parent);
    label->setObjectName(QLatin1String(name));
    if (bold) {
        label->setFont(DesignFont(true));
    }
    // The design font's line is 13 pixels high; the substitute's may be a pixel less.
    label->setMinimumHeight(13);
    label->move(place);
    label->adjustSize();
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char16_t* caption, QRect place,
                        bool bold) {
    auto* button = new QPushButton(QString::fromUtf16(caption), parent);
    button->setObjectName(QLatin1String(name));
    if (bold) {
        button->setFont(DesignFont(true));
    }
    button->setAutoDefault(false);
    button->setGeometry(place);
    return button;
}

TEditBox* MakeEdit(QWidget* parent, const char* name, QRect place) {
    auto* edit = new TEditBox(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(place);
    return edit;
}

QGroupBox* MakeGroupBox(QWidget* parent, const char* name, const char16_t* title, QRect place) {
    auto* box = new QGroupBox(QString::fromUtf16(title), parent);
    box->setObjectName(QLatin1String(name));
    box->setFocusPolicy(Qt::NoFocus);
    box->setGeometry(place);
    return box;
}

bool IsEnterKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// The character a key press types, as the key-press handlers see it: Enter is code 13 whichever
// Enter key it came from; keys that type nothing give a null character.
QChar TypedCharacter(const QKeyEvent& event) {
    if (IsEnterKey(event)) {
        return QChar(EnterKey);
    }
    const QString text = event.text();
    return text.isEmpty() ? QChar() : text.front();
}

// Screen readers meet the main window as a frame named by its caption; Qt would take a plain
// widget for a filler inside some other window, and name a minimised window by its icon text,
// which it has none of. The frame is busy while long work runs, so that an assistive tool can
// tell that commands wait.
class TFormAccessible : public QAccessibleWidget {
public:
    explicit TFormAccessible(TForm1* form) : QAccessibleWidget(form, QAccessible::Window) {}

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name) {
            return widget()->windowTitle();
        }
        return QAccessibleWidget::text(type);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.busy = static_cast<const TForm1*>(widget())->Working();
        return state;
    }
};

// A button of the window as assistive tools meet it, as Qt's own button would be but for one
// thing: pressed while it is unavailable, because long work runs, it tells its user why instead
// of doing nothing without a word. Its press stays offered then, and the state says that it is
// unavailable.
class TCommandButtonAccessible : public QAccessibleWidget {
public:
    explicit TCommandButtonAccessible(QPushButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {
        addControllingSignal(QStringLiteral("clicked()"));
    }

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name) {
            QString name = Button()->accessibleName();
            if (name.isEmpty()) {
                // An ampersand marks an access letter, and two stand for one.
                name = Button()->text();
                for (qsizetype i = 0; i < name.size(); ++i) {
                    if (name[i] == u'&') {
                        name.remove(i, 1);
                    }
                }
            }
            return name;
        }
        return QAccessibleWidget::text(type);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = Button()->isDown();
        state.defaultButton = Button()->isDefault();
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
        } else if (Button()->isEnabled()) {
            // Pressed now, clicked a moment later, as Qt's own button is pressed. A press within
            // that moment of the last one makes one click with it and sends no pressed signal of
            // its own, so the window weighs this press here: one refused behind the error box,
            // the box closed and the button pressed again at once, must not drop the new press.
            auto* form = qobject_cast<TForm1*>(Button()->window());
            if (form != nullptr) {
                form->ButtonPressed(Button());
            }
            const QSignalBlocker weighedAlready(form != nullptr ? Button() : nullptr);
            Button()->animateClick();
        } else if (auto* form = qobject_cast<TForm1*>(Button()->window())) {
            form->CommandRefused();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPushButton* Button() const { return static_cast<QPushButton*>(widget()); }
};

QAccessibleInterface* CommandButtonInterface(const QString& className, QObject* object) {
    if (className != QLatin1String("QPushButton") || !object->isWidgetType()) {
        return nullptr;
    }
    auto* button = static_cast<QPushButton*>(object);
    if (qobject_cast<TForm1*>(button->window()) == nullptr) {
        return nullptr;
    }
    return new TCommandButtonAccessible(button);
}

QAccessibleInterface* FormInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(TForm1::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new TFormAccessible(static_cast<TForm1*>(object));
    }
    return nullptr;
}

bool IsMenuShortcut(const QKeyEvent& key) {
    return key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier;
}

} // namespace

bool TForm1::Admits(TDuringWork during) const {
    return !closed_ && !BoxShown() && (during == TDuringWork::Runs || !work_.Running());
}

bool TForm1::Admits(const QWidget* control) const {
    const auto row =
        std::find_if(commands_.begin(), commands_.end(),
                     [control](const TCommand& command) { return command.Control == control; });
    return row != commands_.end() && Admits(row->DuringWork);
}

template <class Body> void TForm1::Command(const THandler& handler, Body&& body) {
    Guard([&] {
        const auto row =
            std::find_if(commands_.begin(), commands_.end(), [&handler](const TCommand& command) {
                return command.Handler == handler;
            });
        // A handler of no row's would be a command no rule holds for: it waits as most do.
        if (Admits(row != commands_.end() ? row->DuringWork : TDuringWork::Waits)) {
            std::forward<Body>(body)();
        }
    });
}

TForm1::TForm1(QWidget* parent, TWorkTiming timing)
    : QWidget(parent),
      work_(this, Application != nullptr ? Application->Title() : QString(), timing) {
    InstallAccessibleFactory<FormInterface>();
    InstallAccessibleFactory<CommandButtonInterface>();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf16(FormCaption));
    setFont(DesignFont(false));

    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    resize(ClientSizeFor(QMargins()));
    move(PlaceOnScreen(DesignedPlace, DesignedOuterSize, screen()->availableGeometry()));

    Label5 = MakeLabel(this, "Label5", {64, 256}, true);
    Button3 = MakeButton(this, "Button3", ExitCaption, {232, 208, 75, 25}, false);
    Button4 = MakeButton(this, "Button4", IntersectionCaption, {72, 208, 75, 25}, false);

    GroupBox1 = MakeGroupBox(this, "GroupBox1", EnterL1Caption, {16, 8, 377, 89});
    Label2 = MakeLabel(GroupBox1, "Label2", {40, 64}, false);
    Button1 = MakeButton(GroupBox1, "Button1", FinishCaption, {128, 24, 105, 25}, true);
    Button5 = MakeButton(GroupBox1, "Button5", ClearCaption, {256, 24, 105, 25}, true);
    Edit1 = MakeEdit(GroupBox1, "Edit1", {24, 24, 89, 21});

    GroupBox2 = MakeGroupBox(this, "GroupBox2", EnterL2Caption, {16, 104, 377, 89});
    Label4 = MakeLabel(GroupBox2, "Label4", {40, 60}, false);
    Edit2 = MakeEdit(GroupBox2, "Edit2", {16, 28, 89, 21});
    Button2 = MakeButton(GroupBox2, "Button2", FinishCaption, {136, 24, 113, 25}, true);
    Button6 = MakeButton(GroupBox2, "Button6", ClearCaption, {256, 24, 105, 25}, true);

    // An edit box has no caption of its own; a screen reader names it after its list's frame.
    Edit1->setAccessibleName(GroupBox1->title());
    Edit2->setAccessibleName(GroupBox2->title());
    // The display labels are named by their text; this says what the text is.
    Label2->setAccessibleDescription(QString::fromUtf16(L1LineDescription));
    Label4->setAccessibleDescription(QString::fromUtf16(L2LineDescription));
    Label5->setAccessibleDescription(QString::fromUtf16(ResultLineDescription));
    Label2->SetListSource([] { return &L1; });
    Label4->SetListSource([] { return &L2; });
    Label5->SetListSource([this]() -> const TIntList* { return resultShown_ ? &L : nullptr; });
    for (TDisplayLabel* line : {Label2, Label4, Label5}) {
        connect(line, &TDisplayLabel::CopyAsListRequested, this,
                [this, line] { CopyAsList(line); });
        connect(line, &TDisplayLabel::CopyLineRequested, this, [this, line] { CopyLine(line); });
    }
    announcer_ = new TAnnouncer(this);

    // However small the window is made, every control stays whole: the frames and the result
    // line, with the margin the frames keep from the window's edges.
    const QRect controls = GroupBox1->geometry()
                               .united(GroupBox2->geometry())
                               .united(QRect(Label5->pos(), QSize(1, Label5->minimumHeight())));
    setMinimumSize(controls.right() + 1 + controls.left(), controls.bottom() + 1 + controls.top());

    setTabOrder(Button3, Button4);
    setTabOrder(Button4, Button1);
    setTabOrder(Button1, Button5);
    setTabOrder(Button5, Edit1);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Button2);
    setTabOrder(Button2, Button6);
    Button3->setFocus();

    // The window's commands, as TForm1 declares them. Exit ends the work with the program, so it
    // stays at hand while the work runs.
    using enum TDuringWork;
    // clang-format off
    commands_ = {
        {Button3, &TForm1::Button3Click,      Runs},
        {Button4, &TForm1::Button4Click,      Waits},
        {Button1, &TForm1::Button1Click,      Waits},
        {Button5, &TForm1::Button5Click,      Waits},
        {Edit1,   &TForm1::Edit1KeyPress,     Waits},
        {Edit1,   &TForm1::Edit1Paste,        Waits},
        {Edit1,   &TForm1::Edit1PasteAsList,  Waits},
        {Edit2,   &TForm1::Edit2KeyPress,     Waits},
        {Edit2,   &TForm1::Edit2Paste,        Waits},
        {Edit2,   &TForm1::Edit2PasteAsList,  Waits},
        {Button2, &TForm1::Button2Click,      Waits},
        {Button6, &TForm1::Button6Click,      Waits},
        {Label2,  &TForm1::CopyAsList,        WaitsReadable},
        {Label2,  &TForm1::CopyLine,          WaitsReadable},
        {Label4,  &TForm1::CopyAsList,        WaitsReadable},
        {Label4,  &TForm1::CopyLine,          WaitsReadable},
        {Label5,  &TForm1::CopyAsList,        WaitsReadable},
        {Label5,  &TForm1::CopyLine,          WaitsReadable},
    };
    // clang-format on
    for (const TCommand& command : commands_) {
        const auto* click = std::get_if<void (TForm1::*)()>(&command.Handler);
        if (auto* button = qobject_cast<QPushButton*>(command.Control); button && click) {
            WireClick(button, *click);
        }
        if (command.DuringWork == Runs) {
            work_.LetThrough(command.Control);
        }
    }

    sides_ = {{{&L1, Edit1, Label2, Button1, Button5, &TForm1::Edit1KeyPress,
                &TForm1::Edit1PasteAsList, &TForm1::Edit1Paste, &lengths_[0]},
               {&L2, Edit2, Label4, Button2, Button6, &TForm1::Edit2KeyPress,
                &TForm1::Edit2PasteAsList, &TForm1::Edit2Paste, &lengths_[1]}}};
    for (const TSide& side : sides_) {
        side.Edit->installEventFilter(this);
        side.Edit->SetCommandsOpen([this, &side] { return Admits(side.Edit); });
        side.Edit->SetRefused([this] { CommandRefused(); });
        side.Edit->SetPaste([this, &side](int at) {
            Command(side.Paste,
                    [&] { PasteIntoBox(side, TSelection::Clipboard, TFirstSlice::Now, at); });
        });
    }

    connect(&work_, &TLongWork::Started, this, &TForm1::BusyChanged);
    connect(&work_, &TLongWork::ProgressShown, this, &TForm1::DisableWaitingControls);
    connect(&work_, &TLongWork::Ended, this, &TForm1::EnableWaitingControls);
    connect(&work_, &TLongWork::Ended, this, &TForm1::BusyChanged);
    connect(&work_, &TLongWork::PressDropped, this, &TForm1::CommandRefused);
    spaceKept_.setSingleShot(true);
    spaceKept_.setInterval(SpaceKeptMilliseconds);
    connect(&spaceKept_, &QTimer::timeout, this, &TForm1::ReleaseSpace);

    // A window destroyed from outside ends the program, as a close would, with the work it had
    // under way; a close that a message box holds off is told why.
    SetAssistiveRule(this, {[this] { return CommandsOpen(); }, [this] { CommandRefused(); }});
    WatchWindow(this, {[this] { EndWithoutWindow(); }, [this] { CommandRefused(); },
                       [this] { return BoxShown(); }});

    Guard([this] { FormCreate(); });
    LookUpEditMenuIcons(this);
}

void TForm1::EndWithoutWindow() {
    close();
    // A message box's own loop ends too: there is no window left for it to stand before.
    QCoreApplication::exit(0);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Long work ends with the window, leaving the lists as they were; the program then ends, and
    // a command that comes on its way out, such as a press that lands a moment later, waits in
    // vain.
    work_.Cancel();
    closed_ = true;
    QWidget::closeEvent(event);
}

bool TForm1::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The window manager tells the frame only once the window is mapped, by moving the window.
    if (!sizedForFrame_ && (event->type() == QEvent::Move || event->type() == QEvent::Show)) {
        FitOuterSize();
    }
    return handled;
}

void TForm1::FitOuterSize() {
    const QWindow* window = windowHandle();
    if (window == nullptr || window->frameMargins().isNull()) {
        return;
    }
    sizedForFrame_ = true;
    resize(ClientSizeFor(window->frameMargins()));
    const QPoint place =
        PlaceOnScreen(pos(), frameGeometry().size(), screen()->availableGeometry());
    if (place != pos()) {
        move(place);
    }
}

void TForm1::WireClick(QPushButton* button, void (TForm1::*handler)()) {
    // An assistive tool's press (and an access key's) is an animated click: pressed now, clicked
    // a tenth of a second later. A press made while commands wait is refused whole, even when its
    // click comes after the work has ended; by then the button has been shown unavailable and
    // released, and a list cleared a moment later would come as a surprise. A press made at rest
    // takes the button back.
    connect(button, &QPushButton::pressed, this, [this, button] { ButtonPressed(button); });
    connect(button, &QPushButton::clicked, this, [this, button, handler] {
        if (pressesRefused_.removeAll(button) == 0) {
            (this->*handler)();
        }
    });
    button->installEventFilter(this);
}

void TForm1::ButtonPressed(const QPushButton* button) {
    pressesRefused_.removeAll(button);
    if (!Admits(button)) {
        pressesRefused_.append(button);
        CommandRefused();
    }
}

const TForm1::TSide* TForm1::SideOf(const QObject* control) const {
    for (const TSide& side : sides_) {
        if (control == side.Edit || control == side.Display || control == side.Finish ||
            control == side.Clear) {
            return &side;
        }
    }
    return nullptr;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const TSide* side = SideOf(watched);
        if (side != nullptr && watched == side->Edit &&
            static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
            return PasteSelection(*side, *static_cast<QMouseEvent*>(event));
        }
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ContextMenu) {
        return QWidget::eventFilter(watched, event);
    }
    if (const TSide* side = SideOf(watched); side != nullptr && watched == side->Edit) {
        return EditBoxEvent(*side, event);
    }
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
        return ButtonEvent(button, event);
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm1::EditBoxEvent(const TSide& side, QEvent* event) {
    if (event->type() == QEvent::ContextMenu) {
        ShowEditMenu(side, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    const auto& key = *static_cast<QKeyEvent*>(event);
    // Shift+F10 opens the context menu as the menu key does; Qt leaves it to the application.
    if (IsMenuShortcut(key)) {
        const QRect cursor = side.Edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        ShowEditMenu(side, side.Edit->mapToGlobal(cursor.bottomLeft()));
        return true;
    }
    if (key.matches(QKeySequence::Paste)) {
        (this->*side.Paste)();
        return true;
    }
    QChar typed = TypedCharacter(key);
    if (!typed.isNull()) {
        // The handler has the character by reference, as key-press handlers do; none of them
        // takes a key for itself, so the box goes on to handle every key as usual.
        (this->*side.KeyPress)(typed);
    }
    // A box that holds all it can would drop what is typed without a word.
    const QString text = key.text();
    if (!text.isEmpty() && text.front().isPrint() && !side.Edit->isReadOnly()) {
        const qsizetype kept = side.Edit->text().size() - side.Edit->selectedText().size();
        if (kept + text.size() > side.Edit->maxLength()) {
            Guard([&] {
                const QLocale russian(QLocale::Russian, QLocale::Russia);
                Application->ShowErrorMessage(
                    QString::fromUtf16(BoxFullText).arg(russian.toString(side.Edit->maxLength())));
            });
            return true;
        }
    }
    return false;
}

bool TForm1::ButtonEvent(QPushButton* button, QEvent* event) {
    // The lines never take the focus, so the keyboard reaches their menus from the buttons next
    // to them: the menu key or Shift+F10 on a button opens the menu of its own list's line.
    // Opened from the keyboard, the menu stands under the line it copies, which stays in sight;
    // under the button it would cover the result line.
    const auto showLineMenu = [this, button](const QContextMenuEvent* fromMouse) {
        TDisplayLabel* line = LineOf(button);
        ShowLineMenu(line, fromMouse != nullptr ? fromMouse->globalPos()
                                                : line->mapToGlobal(QPoint(0, line->height())));
    };
    if (event->type() == QEvent::ContextMenu) {
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        showLineMenu(menu->reason() == QContextMenuEvent::Mouse ? menu : nullptr);
        return true;
    }
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (IsMenuShortcut(key)) {
        showLineMenu(nullptr);
        return true;
    }
    // Return presses the focused button, as on every desktop. The buttons are not auto-default,
    // which would do it too but would also narrow their captions' room for a default frame.
    if (IsEnterKey(key)) {
        button->click();
        return true;
    }
    return false;
}

void TForm1::FormCreate() {
    for (const TSide& side : sides_) {
        ClearSide(side);
    }
}

void TForm1::KeyPress(const TSide& side, QChar& Key) {
    Command(side.KeyPress, [&] {
        if (Key == QChar(EnterKey)) {
            side.Shown().Append(ConvertToInt32(TUtf8(side.Edit->text()).View()));
            // Emptied as a new text, not as an edit: nothing can be undone back into the box,
            // and the box keeps no history of the elements entered through it.
            side.Edit->setText(QString());
        }
    });
}

void TForm1::Edit1KeyPress(QChar& Key) {
    KeyPress(sides_[0], Key);
}

void TForm1::Edit2KeyPress(QChar& Key) {
    KeyPress(sides_[1], Key);
}

void TForm1::ShowEditMenu(const TSide& side, const QPoint& globalPos) {
    // Both pastes start once the menu has gone from the screen.
    CreateEditMenu(
        side.Edit,
        [this, &side] {
            Command(side.Paste,
                    [&] { PasteIntoBox(side, TSelection::Clipboard, TFirstSlice::OnceDrawn); });
        },
        [this, &side] { (this->*side.PasteAsList)(); })
        ->popup(globalPos);
}

bool TForm1::PasteSelection(const TSide& side, const QMouseEvent& release) {
    // The box's own middle click pastes the selection, as on every X11 desktop: at the place the
    // press put the cursor, the box's own selection given up.
    if (!QGuiApplication::clipboard()->supportsSelection() || side.Edit->isReadOnly() ||
        !side.Edit->rect().contains(release.position().toPoint())) {
        return false;
    }
    Command(side.Paste, [&] {
        side.Edit->deselect();
        PasteIntoBox(side, TSelection::Primary, TFirstSlice::Now);
    });
    return true;
}

TDisplayLabel* TForm1::LineOf(const QPushButton* button) const {
    const TSide* side = SideOf(button);
    return side != nullptr ? side->Display : Label5;
}

void TForm1::ShowLineMenu(TDisplayLabel* line, const QPoint& globalPos) {
    QMenu* menu = line->CreateMenu(this);
    // Said by a screen reader as the menu opens: which line it copies.
    menu->setAccessibleName(line->accessibleDescription());
    menu->popup(globalPos);
}

void TForm1::PasteAsList(const TSide& side) {
    Command(side.PasteAsList, [&] {
        work_.Start(std::make_unique<TListPaste>(side.Shown(), release_, *announcer_),
                    TFirstSlice::OnceDrawn);
    });
}

void TForm1::CopyAsList(const TDisplayLabel* line) {
    Command(&TForm1::CopyAsList, [&] {
        if (const TIntList* list = line->ListShown()) {
            work_.Start(std::make_unique<TListCopy>(*list, line->Caption().size()),
                        TFirstSlice::Now);
        }
    });
}

void TForm1::CopyLine(const TDisplayLabel* line) {
    Command(&TForm1::CopyLine,
            [&] { work_.Start(std::make_unique<TLineCopy>(line->Caption()), TFirstSlice::Now); });
}

void TForm1::PasteIntoBox(const TSide& side, TSelection which, TFirstSlice first, int at) {
    if (!side.Edit->isReadOnly()) {
        work_.Start(std::make_unique<TBoxPaste>(side.Edit, which, at), first);
    }
}

void TForm1::Edit1Paste() {
    Command(&TForm1::Edit1Paste,
            [this] { PasteIntoBox(sides_[0], TSelection::Clipboard, TFirstSlice::Now); });
}

void TForm1::Edit2Paste() {
    Command(&TForm1::Edit2Paste,
            [this] { PasteIntoBox(sides_[1], TSelection::Clipboard, TFirstSlice::Now); });
}

void TForm1::Edit1PasteAsList() {
    PasteAsList(sides_[0]);
}

void TForm1::Edit2PasteAsList() {
    PasteAsList(sides_[1]);
}

void TForm1::Button1Click() {
    Command(&TForm1::Button1Click, [] { FinishList(L1); });
}

void TForm1::Button2Click() {
    Command(&TForm1::Button2Click, [] { FinishList(L2); });
}

void TForm1::Button3Click() {
    // Closing the window ends the work first.
    Command(&TForm1::Button3Click, [this] { close(); });
}

void TForm1::Button4Click() {
    Command(&TForm1::Button4Click, [this] {
        // Kept for the next press only while the window keeps being used.
        spaceKept_.start();
        work_.Start(std::make_unique<TIntersectionTask>(
                        L1, L2, TListLengths{lengths_[0], lengths_[1]}, Matches, L, *Label5, space_,
                        release_, [this](bool found) { ResultShown(found); }),
                    TFirstSlice::Now);
    });
}

void TForm1::ReleaseSpace() {
    if (!work_.Running()) {
        space_.Release();
    }
    // And whatever the intersection's lists took, freed since.
    release_.ReturnMemory();
}

void TForm1::ResultShown(bool found) noexcept {
    resultShown_ = found;
    // The line changes where the focus is not; a screen reader is told the result outright.
    try {
        announcer_->Announce(Label5->Caption().Shortened(AnnouncedLength));
    } catch (...) {
        // The result is shown; only the screen reader's word of it is lost.
    }
}

void TForm1::Button5Click() {
    Command(&TForm1::Button5Click, [this] { ClearSide(sides_[0]); });
}

void TForm1::Button6Click() {
    Command(&TForm1::Button6Click, [this] { ClearSide(sides_[1]); });
}

void TForm1::ClearSide(const TSide& side) {
    side.Shown().Clear([this](TIntList& list) { release_.Take(list); });
    EmptyResultLine();
    ReleaseSpace();
}

void TForm1::EmptyResultLine() {
    Label5->SetCaption(QString());
    resultShown_ = false;
    // Nothing shows the result list any more.
    release_.Take(L);
}

std::vector<QWidget*> TForm1::WaitingControls() const {
    std::vector<QWidget*> controls;
    for (const TCommand& command : commands_) {
        if (command.DuringWork == TDuringWork::Waits &&
            std::find(controls.begin(), controls.end(), command.Control) == controls.end()) {
            controls.push_back(command.Control);
        }
    }
    return controls;
}

void TForm1::DisableWaitingControls() {
    // The progress window takes the focus as it comes up. Were the focused control disabled
    // with the focus in it, Qt would hand the focus on to the next control that can take it,
    // the exit button, where a stray Return or Space would end the program: the focus is taken
    // away first, and given back when the work ends.
    QWidget* focus = focusWidget();
    const auto controls = WaitingControls();
    if (focus != nullptr && std::find(controls.begin(), controls.end(), focus) != controls.end()) {
        focusBeforeWork_ = focus;
        focus->clearFocus();
    }
    for (QWidget* control : controls) {
        control->setEnabled(false);
    }
}

void TForm1::EnableWaitingControls() {
    for (QWidget* control : WaitingControls()) {
        control->setEnabled(true);
    }
    // Given back while the progress window is still up, so that the window gets it back when it
    // is active again, without passing through another control.
    if (focusBeforeWork_ != nullptr) {
        focusBeforeWork_->setFocus(Qt::OtherFocusReason);
        focusBeforeWork_ = nullptr;
    }
}

void TForm1::BusyChanged() {
    QAccessible::State busy;
    busy.busy = true;
    QAccessibleStateChangeEvent changed(this, busy);
    QAccessible::updateAccessibility(&changed);
    TellBusy(this, Working());
}

bool TForm1::BoxShown() const {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal != this;
}

void TForm1::CommandRefused() {
    QString why;
    if (BoxShown()) {
        why = QString::fromUtf16(CloseBoxFirstText);
    } else if (work_.Running()) {
        QString doing = work_.Title();
        if (!doing.isEmpty()) {
            doing[0] = doing[0].toLower();
        }
        why = QString::fromUtf16(WaitForWorkText).arg(doing);
    } else {
        return;
    }
    try {
        announcer_->Announce(why);
    } catch (...) {
        // The command waits all the same; only the screen reader's word of it is lost.
    }
}
