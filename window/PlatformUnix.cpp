// What Tamrel does on Linux and the other Unix systems.
#include "Platform.h"

#include "Guard.h"

#include <QAccessible>
#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QLibraryInfo>
#include <QMimeData>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <poll.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Who holds the clipboard, as far as can be told without asking the holder.
enum class THolder {
    Nobody,  // the clipboard is empty
    Us,      // Qt has its data at hand
    Another, // another program on X11, which answers only when asked, and maybe never
    Unknown, // elsewhere, where Qt learns what the clipboard holds without asking the holder
};

struct TFree {
    void operator()(void* reply) const { std::free(reply); }
};

THolder ClipboardHolder() {
    if (QGuiApplication::clipboard()->ownsClipboard()) {
        return THolder::Us;
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return THolder::Unknown;
    }
    // Asked of the X server, which answers at once; the holder is not asked.
    static const xcb_atom_t clipboard = [connection] {
        const std::unique_ptr<xcb_intern_atom_reply_t, TFree> atom(xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, 9, "CLIPBOARD"), nullptr));
        return atom != nullptr ? atom->atom : xcb_atom_t{XCB_NONE};
    }();
    if (clipboard == XCB_NONE) {
        return THolder::Unknown;
    }
    const std::unique_ptr<xcb_get_selection_owner_reply_t, TFree> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, clipboard),
                                      nullptr));
    return owner == nullptr || owner->owner == XCB_NONE ? THolder::Nobody : THolder::Another;
}

// How long a holder may keep silent, as long as Qt waits for one, before its text is given up.
constexpr int HolderSilenceMilliseconds = 5000;
// How much of the text is fetched from the X server at a time: a millisecond's worth or so.
constexpr std::uint32_t FetchedBytes = 1 << 20;

// A read of the clipboard's text from another program on X11, beside Qt on a connection of its
// own: it asks the holder which targets it offers, then for the text in the best of them, and
// takes the text a part at a time when the holder hands it over so (the INCR protocol). Every
// part is fetched from the X server a megabyte at a time and kept as it came; once the last has
// come, the text is decoded a megabyte at a time into a buffer of its whole size. A buffer grown
// as the parts came would be copied whole at each doubling, for up to a fifth of a second at tens
// of megabytes, with the window held (a holder need not say how long its text is, and xclip does
// not); this way the event loop is never kept for longer than a slice, whatever the length.
class TX11ClipboardRead : public TClipboardRead {
public:
    // Null when no connection to the X server can be made; the caller reads as Qt does then.
    static std::unique_ptr<TClipboardRead> Start() {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection) != 0) {
            xcb_disconnect(connection);
            return nullptr;
        }
        return std::unique_ptr<TClipboardRead>(new TX11ClipboardRead(connection));
    }

    ~TX11ClipboardRead() override { xcb_disconnect(connection_); }

    bool Wait(const QDeadlineTimer& deadline) override {
        while (step_ != TStep::Done) {
            if (step_ == TStep::Decode) {
                // Nothing more is asked of the holder, whose silence no longer counts.
                Decode(deadline);
                return step_ == TStep::Done;
            }
            if (xcb_connection_has_error(connection_) != 0 || silence_.hasExpired()) {
                throw TClipboardError();
            }
            // Nothing here waits for the X server, which may be busy taking a long text from the
            // holder: what has come is taken, and the rest waited for on the connection, until
            // the deadline.
            bool moved = false;
            while (step_ != TStep::Done) {
                xcb_generic_event_t* event = xcb_poll_for_event(connection_);
                if (event == nullptr) {
                    break;
                }
                const std::unique_ptr<xcb_generic_event_t, TFree> owned(event);
                Handle(*event);
                moved = true;
            }
            if (step_ == TStep::Fetch) {
                moved = FetchedPart() || moved;
            }
            if (step_ == TStep::Done || step_ == TStep::Decode) {
                continue;
            }
            const qint64 left = std::min(deadline.remainingTime(), silence_.remainingTime());
            if (left <= 0) {
                return false;
            }
            if (!moved) {
                pollfd ready{xcb_get_file_descriptor(connection_), POLLIN, 0};
                poll(&ready, 1, static_cast<int>(left));
            }
        }
        return true;
    }

    TClipboardText Take() override { return std::move(found_); }

private:
    enum class TStep {
        Targets,     // asked which targets the holder offers
        Text,        // asked for the text in one of them
        Fetch,       // fetching the property the holder wrote, a part at a time
        Incremental, // waiting for the holder to write the next part of its text
        Decode,      // decoding the parts taken, the holder done with
        Done
    };

    explicit TX11ClipboardRead(xcb_connection_t* connection) : connection_(connection) {
        const char* const names[] = {
            "CLIPBOARD", "TARGETS",    "UTF8_STRING", "text/plain;charset=utf-8",
            "TEXT",      "text/plain", "INCR",        "TAMREL_CLIPBOARD"};
        std::array<xcb_intern_atom_cookie_t, std::size(names)> cookies{};
        for (std::size_t i = 0; i < cookies.size(); ++i) {
            cookies[i] = xcb_intern_atom(
                connection_, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
        }
        std::array<xcb_atom_t, std::size(names)> atoms{};
        for (std::size_t i = 0; i < cookies.size(); ++i) {
            const std::unique_ptr<xcb_intern_atom_reply_t, TFree> reply(
                xcb_intern_atom_reply(connection_, cookies[i], nullptr));
            atoms[i] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_NONE};
        }
        clipboard_ = atoms[0];
        targets_ = atoms[1];
        // The text's targets, the best first, and whether each is UTF-8.
        textTargets_ = {{{atoms[2], true},
                         {atoms[3], true},
                         {XCB_ATOM_STRING, false},
                         {atoms[4], false},
                         {atoms[5], true}}};
        utf8String_ = atoms[2];
        incr_ = atoms[6];
        property_ = atoms[7];
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        Ask(targets_);
    }

    void Ask(xcb_atom_t target) {
        target_ = target;
        xcb_convert_selection(connection_, window_, clipboard_, target, property_,
                              XCB_CURRENT_TIME);
        xcb_flush(connection_);
        silence_.setRemainingTime(HolderSilenceMilliseconds);
    }

    void Handle(const xcb_generic_event_t& event) {
        switch (event.response_type & 0x7f) {
        case XCB_SELECTION_NOTIFY: {
            const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
            if (notify.requestor == window_ && notify.selection == clipboard_ &&
                notify.target == target_) {
                Answered(notify.property != XCB_NONE);
            }
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            if (step_ == TStep::Incremental && change.window == window_ &&
                change.atom == property_ && change.state == XCB_PROPERTY_NEW_VALUE) {
                // The next part is there.
                StartFetch();
            }
            break;
        }
        default:
            break;
        }
    }

    void Answered(bool converted) {
        if (step_ == TStep::Targets) {
            // A holder that names no targets may still hand text over.
            const xcb_atom_t chosen = converted ? ChooseTarget() : utf8String_;
            if (chosen == XCB_NONE) {
                Finish(false);
                return;
            }
            step_ = TStep::Text;
            Ask(chosen);
        } else if (step_ == TStep::Text) {
            if (converted) {
                StartFetch();
            } else {
                Finish(false); // the text it offered, it would not hand over in this target
            }
        }
    }

    void StartFetch() {
        step_ = TStep::Fetch;
        fetched_ = 0;
        asked_ = false;
        silence_.setRemainingTime(HolderSilenceMilliseconds);
    }

    // Takes the next megabyte of the property the holder wrote, once the X server has sent it,
    // and asks for the one after; returns whether one came. Once the property is fetched whole,
    // it is taken away, which tells a holder that hands its text over in parts to write the next
    // one.
    bool FetchedPart() {
        if (!asked_) {
            fetch_ = xcb_get_property(connection_, 0, window_, property_, XCB_GET_PROPERTY_TYPE_ANY,
                                      fetched_ / 4, FetchedBytes / 4);
            xcb_flush(connection_);
            asked_ = true;
        }
        void* answer = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(connection_, fetch_.sequence, &answer, &error) == 0) {
            return false;
        }
        asked_ = false;
        std::free(error);
        const std::unique_ptr<xcb_get_property_reply_t, TFree> reply(
            static_cast<xcb_get_property_reply_t*>(answer));
        if (reply == nullptr) {
            throw TClipboardError();
        }
        silence_.setRemainingTime(HolderSilenceMilliseconds);
        const auto length = static_cast<std::uint32_t>(xcb_get_property_value_length(reply.get()));
        const bool whole = reply->bytes_after == 0;
        if (!incremental_ && fetched_ == 0 && reply->type == incr_) {
            // Parts to come: the value is the text's size, as far as the holder can tell.
            incremental_ = true;
            TakeAway(TStep::Incremental);
            return true;
        }
        if (length > 0) {
            if (!decoder_.isValid()) {
                decoder_ = QStringDecoder(Utf8(reply->type) ? QStringDecoder::Utf8
                                                            : QStringDecoder::Latin1);
            }
            parts_.emplace_back(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                static_cast<qsizetype>(length));
            partBytes_ += length;
            fetched_ += length;
        }
        if (!whole) {
            return true;
        }
        // An empty part ends a text handed over in parts.
        const bool last = !incremental_ || fetched_ == 0;
        TakeAway(last ? TStep::Decode : TStep::Incremental);
        if (last) {
            // A byte of UTF-8 or Latin-1 gives at most one UTF-16 unit.
            text_.reserve(partBytes_);
        }
        return true;
    }

    // Decodes the parts taken, one after the other, until the deadline, each dropped once
    // decoded; the text is found once the last is.
    void Decode(const QDeadlineTimer& deadline) {
        while (decoded_ < parts_.size()) {
            text_.append(decoder_.decode(parts_[decoded_]));
            parts_[decoded_] = QByteArray();
            ++decoded_;
            if (deadline.hasExpired()) {
                return;
            }
        }
        Finish(true);
    }

    void TakeAway(TStep next) {
        xcb_delete_property(connection_, window_, property_);
        xcb_flush(connection_);
        step_ = next;
    }

    // Whether the text comes in UTF-8: asked for in a UTF-8 target, or handed over as one.
    bool Utf8(xcb_atom_t type) const {
        if (type == utf8String_) {
            return true;
        }
        for (const auto& [target, utf8] : textTargets_) {
            if (target == target_ && utf8) {
                return true;
            }
        }
        return false;
    }

    // The best target for text among those the holder offers; none when it offers no text.
    xcb_atom_t ChooseTarget() {
        const std::unique_ptr<xcb_get_property_reply_t, TFree> reply(xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 1, window_, property_, XCB_ATOM_ATOM, 0, 1024), nullptr));
        if (reply == nullptr || reply->format != 32) {
            return utf8String_;
        }
        const auto* offered = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) /
                           sizeof(xcb_atom_t);
        for (const auto& [target, utf8] : textTargets_) {
            if (target != XCB_NONE &&
                std::find(offered, offered + count, target) != offered + count) {
                return target;
            }
        }
        return XCB_NONE;
    }

    void Finish(bool offered) {
        // A holder may end its text with a null character, which is not part of it.
        if (text_.endsWith(QChar(u'\0'))) {
            text_.chop(1);
        }
        found_ = {offered, std::move(text_)};
        step_ = TStep::Done;
    }

    xcb_connection_t* connection_;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t clipboard_ = XCB_NONE;
    xcb_atom_t targets_ = XCB_NONE;
    xcb_atom_t utf8String_ = XCB_NONE;
    xcb_atom_t incr_ = XCB_NONE;
    xcb_atom_t property_ = XCB_NONE;
    std::array<std::pair<xcb_atom_t, bool>, 5> textTargets_{};
    xcb_atom_t target_ = XCB_NONE;
    TStep step_ = TStep::Targets;
    QDeadlineTimer silence_;
    bool incremental_ = false;
    // How much of the property being fetched has been fetched, in bytes, and the request for its
    // next part, when one is out.
    std::uint32_t fetched_ = 0;
    bool asked_ = false;
    xcb_get_property_cookie_t fetch_{};
    QStringDecoder decoder_;
    // The parts as the holder handed them over, their bytes, and how many are decoded.
    std::vector<QByteArray> parts_;
    qsizetype partBytes_ = 0;
    std::size_t decoded_ = 0;
    QString text_;
    TClipboardText found_;
};

} // namespace

QStringList DesignFamilies() {
    // Liberation Sans shares Arial's metrics, close to those of MS Sans Serif, and has Cyrillic
    // glyphs: every caption fits its control at the same pixel size.
    return {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")};
}

void ApplyPlatformLook(QApplication&) {
    // The desktop's own style and faces.
}

QString QtTranslationDirectory() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

void TellFocusWhenScreenReaderConnects() {
    // Qt asks the accessibility bus for its address without waiting and turns the bridge on once
    // the answer comes. On a busy machine the window manager may activate the window first: the
    // bridge was off when the window and its focus were told, and they were told to nobody.
    class TFocusTeller : public QAccessible::ActivationObserver {
    public:
        void accessibilityActiveChanged(bool active) override {
            if (!active) {
                return;
            }
            // The bridge says it is on just before it connects to the screen reader: the window
            // and its focus are told, as the window's activation would have told them, once the
            // event loop has control again.
            QTimer::singleShot(0, qApp, [] { Guard(TellActiveWindow); });
        }

    private:
        static void TellActiveWindow() {
            QWidget* window = QApplication::activeWindow();
            if (window == nullptr) {
                return;
            }
            QAccessible::State activated;
            activated.active = true;
            QAccessibleStateChangeEvent told(window, activated);
            QAccessible::updateAccessibility(&told);
            if (QWidget* focus = QApplication::focusWidget();
                focus != nullptr && focus->window() == window) {
                QAccessibleEvent focused(focus, QAccessible::Focus);
                QAccessible::updateAccessibility(&focused);
            }
        }
    };
    static TFocusTeller teller;
    QAccessible::installActivationObserver(&teller);
}

QIcon ApplicationIcon() {
    // The icon theme's when the program is installed, so that a theme may restyle it; the copy
    // built into the program otherwise, so that a build run from its tree shows it too. The
    // installed file is looked for first: the theme machinery reads the theme's whole index, half
    // a megabyte that a program run from its tree would spend for nothing.
    const QString installed =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                               QStringLiteral("icons/hicolor/scalable/apps/" TAMREL_APP_ID ".svg"));
    if (!installed.isEmpty()) {
        const QIcon themed = QIcon::fromTheme(QStringLiteral(TAMREL_APP_ID));
        return themed.isNull() ? QIcon(installed) : themed;
    }
    return QIcon(QStringLiteral(":/icons/" TAMREL_APP_ID ".svg"));
}

void ShowCommandLineText(const QString& text, bool error) {
    std::FILE* stream = error ? stderr : stdout;
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

bool ClipboardMayHoldText() {
    switch (ClipboardHolder()) {
    case THolder::Nobody:
        return false;
    case THolder::Another:
        // What it holds is learnt only by asking it, which can keep the window waiting.
        return true;
    case THolder::Us:
    case THolder::Unknown:
        break;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasText();
}

std::unique_ptr<TClipboardRead> StartClipboardRead() {
    switch (ClipboardHolder()) {
    case THolder::Nobody:
        return ClipboardReadAtOnce({});
    case THolder::Another:
        if (std::unique_ptr<TClipboardRead> read = TX11ClipboardRead::Start()) {
            return read;
        }
        break;
    case THolder::Us:
    case THolder::Unknown:
        break;
    }
    return ClipboardReadAtOnce();
}
