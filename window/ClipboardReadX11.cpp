// Reading the clipboard on Linux and the other Unix systems: from another program on X11, from
// the X server beside Qt, a part at a time; otherwise as Qt reads it.
#include "ClipboardRead.h"

#include "ClipboardDecode.h"
#include "ClipboardTransfer.h"
#include "X11.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <xcb/xfixes.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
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

QClipboard::Mode ModeOf(TSelection which) {
    return which == TSelection::Primary ? QClipboard::Selection : QClipboard::Clipboard;
}

const char* SelectionName(TSelection which) {
    return which == TSelection::Primary ? "PRIMARY" : "CLIPBOARD";
}

THolder ClipboardHolder(TSelection which) {
    if (QGuiApplication::clipboard()->ownsClipboard() && which == TSelection::Clipboard) {
        return THolder::Us;
    }
    if (which == TSelection::Primary && QGuiApplication::clipboard()->ownsSelection()) {
        return THolder::Us;
    }
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return THolder::Unknown;
    }
    // Asked of the X server, which answers at once; the holder is not asked.
    static const std::array<xcb_atom_t, 2> selections = [connection] {
        return std::array<xcb_atom_t, 2>{InternAtom(connection, "CLIPBOARD"), XCB_ATOM_PRIMARY};
    }();
    const xcb_atom_t selection = selections[which == TSelection::Primary ? 1 : 0];
    if (selection == XCB_NONE) {
        return THolder::Unknown;
    }
    const std::unique_ptr<xcb_get_selection_owner_reply_t, TFree> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection),
                                      nullptr));
    return owner == nullptr || owner->owner == XCB_NONE ? THolder::Nobody : THolder::Another;
}

// How long a holder may keep silent, as long as Qt waits for one, before its text is given up.
constexpr int HolderSilenceMilliseconds = 5000;

// A paste takes some ten bytes for each byte of a text of short numbers (the text twice over,
// the nodes and the line), so that a text of an eighth of the memory is already more than the
// machine can enter; a holder that never stops sending is refused there, before it has taken the
// memory of everything else.
std::uint64_t MachineCeiling() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    constexpr std::uint64_t least = std::uint64_t{64} << 20;
    if (pages <= 0 || pageSize <= 0) {
        return std::uint64_t{1} << 30;
    }
    return std::max(least,
                    static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) / 8);
}

std::uint64_t ceiling = 0;

// A read of the clipboard's text from another program on X11, beside Qt on a connection of its
// own. The protocol is TClipboardTransfer's; this hands it what comes from the X server and sends
// what it asks for, and waits for nothing: what has come is taken, and the rest waited for on the
// connection until the slice's deadline. Once the text has come whole, it is decoded a part at a
// time into a buffer of its whole size, each part dropped once decoded; a buffer grown as the
// parts came would be copied whole at each doubling, with the window held.
class TX11ClipboardRead : public TClipboardRead {
public:
    // Null when no connection to the X server can be made; the caller reads as Qt does then.
    static std::unique_ptr<TClipboardRead> Start(TSelection which) {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection) != 0) {
            xcb_disconnect(connection);
            return nullptr;
        }
        return std::unique_ptr<TClipboardRead>(new TX11ClipboardRead(connection, which));
    }

    ~TX11ClipboardRead() override { xcb_disconnect(connection_); }

    bool Wait(const QDeadlineTimer& deadline) override {
        while (phase_ != TPhase::Done) {
            if (phase_ == TPhase::Decode) {
                // Nothing more is asked of the holder, whose silence no longer counts.
                Decode(deadline);
                return phase_ == TPhase::Done;
            }
            if (xcb_connection_has_error(connection_) != 0) {
                Refuse(TTransferOutcome::NotHandedOver);
            }
            bool moved = false;
            while (transfer_->Outcome() == TTransferOutcome::Running) {
                xcb_generic_event_t* event = xcb_poll_for_event(connection_);
                if (event == nullptr) {
                    break;
                }
                const std::unique_ptr<xcb_generic_event_t, TFree> owned(event);
                Handle(*event);
                moved = true;
            }
            if (transfer_->Outcome() == TTransferOutcome::Running && fetchOut_) {
                moved = TakeReply() || moved;
            }
            Send();
            if (moved) {
                silence_.setRemainingTime(HolderSilenceMilliseconds);
            } else if (silence_.hasExpired()) {
                transfer_->Silence();
            }
            if (transfer_->Outcome() != TTransferOutcome::Running) {
                Conclude();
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
    enum class TPhase { Transfer, Decode, Done };

    TX11ClipboardRead(xcb_connection_t* connection, TSelection which)
        : connection_(connection), ceiling_(ClipboardTextCeiling()) {
        const char* const names[] = {"TARGETS",       "INCR",
                                     "UTF8_STRING",   "text/plain;charset=utf-8",
                                     "COMPOUND_TEXT", "TEXT",
                                     "text/plain",    "TAMREL_TARGETS",
                                     "TAMREL_TEXT",   SelectionName(which)};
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
        const auto [targets, incr, utf8String, utf8Plain, compoundText, text, plain,
                    targetsProperty, textProperty, selection] = atoms;
        selection_ = selection;
        TTransferAtoms transfer;
        transfer.Targets = targets;
        transfer.Incr = incr;
        transfer.TargetsProperty = targetsProperty;
        transfer.TextProperty = textProperty;
        // The best first: UTF-8 holds every character, COMPOUND_TEXT many; STRING, ISO 8859-1,
        // only the first 256.
        transfer.TextTargets = {utf8String, utf8Plain, compoundText, XCB_ATOM_STRING, text, plain};
        encodings_ = {{utf8String, TTextEncoding::Utf8},
                      {utf8Plain, TTextEncoding::Utf8},
                      {plain, TTextEncoding::Utf8},
                      {compoundText, TTextEncoding::CompoundText},
                      {XCB_ATOM_STRING, TTextEncoding::Latin1},
                      // Not a type a text comes in, but some holders name it as one; Qt takes it
                      // for ISO 8859-1.
                      {text, TTextEncoding::Latin1}};
        for (const auto& [type, encoding] : encodings_) {
            transfer.TextTypes.push_back(type);
        }
        atoms_ = transfer;
        transfer_ = std::make_unique<TClipboardTransfer>(std::move(transfer), ceiling_);

        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        WatchOwner();
        silence_.setRemainingTime(HolderSilenceMilliseconds);
        Send();
    }

    // Told of every change of the selection's owner from here on: a text that another program
    // took the selection from, or that its holder replaced, while it came is not the text asked
    // for. Without the X server's XFixes the change is not seen.
    void WatchOwner() {
        const xcb_query_extension_reply_t* xfixes =
            xcb_get_extension_data(connection_, &xcb_xfixes_id);
        if (xfixes == nullptr || xfixes->present == 0) {
            return;
        }
        const std::unique_ptr<xcb_xfixes_query_version_reply_t, TFree> version(
            xcb_xfixes_query_version_reply(connection_, xcb_xfixes_query_version(connection_, 1, 0),
                                           nullptr));
        if (version == nullptr) {
            return;
        }
        ownerEvent_ = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
        xcb_xfixes_select_selection_input(
            connection_, window_, selection_,
            XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    }

    // Sends what the transfer asks for.
    void Send() {
        const std::vector<TTransferRequest> requests = transfer_->TakeRequests();
        for (const TTransferRequest& request : requests) {
            switch (request.Kind) {
            case TTransferRequest::TKind::Convert:
                xcb_convert_selection(connection_, window_, selection_, request.Target,
                                      request.Property, XCB_CURRENT_TIME);
                break;
            case TTransferRequest::TKind::Fetch:
                fetch_ =
                    xcb_get_property(connection_, 0, window_, request.Property,
                                     XCB_GET_PROPERTY_TYPE_ANY, request.Offset, request.Length);
                fetchOut_ = true;
                break;
            case TTransferRequest::TKind::Delete:
                xcb_delete_property(connection_, window_, request.Property);
                break;
            }
        }
        if (!requests.empty()) {
            xcb_flush(connection_);
        }
    }

    void Handle(const xcb_generic_event_t& event) {
        const int type = event.response_type & 0x7f;
        if (type == XCB_SELECTION_NOTIFY) {
            const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
            if (notify.requestor == window_ && notify.selection == selection_) {
                transfer_->SelectionNotified(notify.target, notify.property);
            }
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            if (change.window == window_) {
                transfer_->PropertyChanged(change.atom, change.state == XCB_PROPERTY_DELETE);
            }
        } else if (ownerEvent_ != 0 && type == ownerEvent_) {
            const auto& owner = reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event);
            if (owner.selection == selection_) {
                transfer_->OwnerChanged(owner.owner == XCB_NONE);
            }
        }
    }

    // Hands the transfer the reply to its fetch, once the X server has sent it; returns whether
    // it had.
    bool TakeReply() {
        void* answer = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(connection_, fetch_.sequence, &answer, &error) == 0) {
            return false;
        }
        fetchOut_ = false;
        std::free(error);
        const std::unique_ptr<xcb_get_property_reply_t, TFree> reply(
            static_cast<xcb_get_property_reply_t*>(answer));
        // Events that came before the reply may have been read off the connection with it: they
        // are handed over first, so that the transfer meets them in the order they came. Later
        // ones read with it are handed over first too, which only a holder writing out of turn
        // can tell.
        while (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_)) {
            const std::unique_ptr<xcb_generic_event_t, TFree> owned(event);
            Handle(*event);
        }
        if (reply == nullptr) {
            transfer_->FetchFailed();
            return true;
        }
        TPropertyReply fetched;
        fetched.Type = reply->type;
        fetched.Format = reply->format;
        fetched.BytesAfter = reply->bytes_after;
        fetched.Value = static_cast<const char*>(xcb_get_property_value(reply.get()));
        fetched.Length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
        transfer_->Fetched(fetched);
        return true;
    }

    // The transfer has ended: the text is decoded, or its refusal said.
    void Conclude() {
        switch (transfer_->Outcome()) {
        case TTransferOutcome::Running:
            return;
        case TTransferOutcome::Text:
            break;
        case TTransferOutcome::NoText:
            found_ = {};
            phase_ = TPhase::Done;
            return;
        case TTransferOutcome::Incomplete:
            if (transfer_->Retryable() && !retried_) {
                // The holder lost track of its parts, and is done with them: asked once more, from
                // the start, it hands the text over whole if it can.
                retried_ = true;
                Send();
                if (fetchOut_) {
                    xcb_discard_reply(connection_, fetch_.sequence);
                    fetchOut_ = false;
                }
                transfer_ = std::make_unique<TClipboardTransfer>(atoms_, ceiling_);
                Send();
                return;
            }
            Refuse(transfer_->Outcome());
        default:
            Refuse(transfer_->Outcome());
        }
        // The property's last deletion goes out before the connection ends.
        Send();
        const auto type =
            std::find_if(encodings_.begin(), encodings_.end(),
                         [this](const auto& known) { return known.first == transfer_->Type(); });
        encoding_ = type != encodings_.end() ? type->second : TTextEncoding::Utf8;
        decoder_ = TTextDecoder(encoding_);
        const std::uint64_t bytes = transfer_->Bytes();
        if (bytes > static_cast<std::uint64_t>(std::numeric_limits<qsizetype>::max() / 4)) {
            Refuse(TTransferOutcome::TooLong);
        }
        // A byte gives at most one UTF-16 unit; the units are given their values as decoded.
        text_.resize(static_cast<qsizetype>(bytes));
        written_ = 0;
        phase_ = TPhase::Decode;
    }

    [[noreturn]] void Refuse(TTransferOutcome outcome) {
        phase_ = TPhase::Done;
        switch (outcome) {
        case TTransferOutcome::Incomplete:
            throw TClipboardError(ClipboardRefusalText(TClipboardRefusal::Incomplete));
        case TTransferOutcome::Changed:
            throw TClipboardError(ClipboardRefusalText(TClipboardRefusal::Changed));
        case TTransferOutcome::TooLong:
            throw TClipboardError(ClipboardRefusalText(TClipboardRefusal::TooLong, ceiling_));
        case TTransferOutcome::NotText:
            throw TClipboardError(ClipboardRefusalText(TClipboardRefusal::NotText));
        default:
            throw TClipboardError(ClipboardRefusalText(TClipboardRefusal::NotHandedOver));
        }
    }

    // Decodes the parts, one after the other, until the deadline, each dropped once decoded; the
    // text is found once the last is.
    void Decode(const QDeadlineTimer& deadline) {
        std::vector<std::string>& parts = transfer_->Parts();
        while (decoded_ < parts.size()) {
            std::string& part = parts[decoded_];
            char16_t* start = reinterpret_cast<char16_t*>(text_.data()) + written_;
            char16_t* end = decoder_.Decode(part.data(), part.size(), start);
            if (end == nullptr) {
                FaultFound();
            }
            written_ += end - start;
            part = std::string();
            ++decoded_;
            if (deadline.hasExpired()) {
                return;
            }
        }
        if (!decoder_.Finish()) {
            FaultFound();
        }
        text_.resize(written_);
        // A holder may end its text with a null character, which is not part of it.
        if (text_.endsWith(QChar(u'\0'))) {
            text_.chop(1);
        }
        found_ = {true, std::move(text_)};
        phase_ = TPhase::Done;
    }

    [[noreturn]] void FaultFound() {
        phase_ = TPhase::Done;
        const char* name = "UTF-8";
        if (encoding_ == TTextEncoding::Latin1) {
            name = "ISO 8859-1";
        } else if (encoding_ == TTextEncoding::CompoundText) {
            name = "COMPOUND_TEXT";
        }
        throw TClipboardError(ClipboardEncodingText(name, decoder_.Fault() == TDecodeFault::Cut,
                                                    decoder_.Fault() == TDecodeFault::Unsupported,
                                                    decoder_.FaultAt() + 1, transfer_->Bytes()));
    }

    xcb_connection_t* connection_;
    std::uint64_t ceiling_;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t selection_ = XCB_NONE;
    int ownerEvent_ = 0;
    std::vector<std::pair<xcb_atom_t, TTextEncoding>> encodings_;
    TTransferAtoms atoms_;
    std::unique_ptr<TClipboardTransfer> transfer_;
    bool retried_ = false;
    TPhase phase_ = TPhase::Transfer;
    QDeadlineTimer silence_;
    bool fetchOut_ = false;
    xcb_get_property_cookie_t fetch_{};
    TTextEncoding encoding_ = TTextEncoding::Utf8;
    TTextDecoder decoder_{TTextEncoding::Utf8};
    std::size_t decoded_ = 0;
    qsizetype written_ = 0;
    QString text_;
    TClipboardText found_;
};

} // namespace

std::uint64_t ClipboardTextCeiling() {
    if (ceiling == 0) {
        ceiling = MachineCeiling();
    }
    return ceiling;
}

void SetClipboardTextCeiling(std::uint64_t bytes) {
    ceiling = bytes;
}

bool ClipboardMayHoldText(TSelection which) {
    switch (ClipboardHolder(which)) {
    case THolder::Nobody:
        return false;
    case THolder::Another:
        // What it holds is learnt only by asking it, which can keep the window waiting.
        return true;
    case THolder::Us:
    case THolder::Unknown:
        break;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(ModeOf(which));
    return data != nullptr && data->hasText();
}

std::unique_ptr<TClipboardRead> StartClipboardRead(TSelection which) {
    switch (ClipboardHolder(which)) {
    case THolder::Nobody:
        return ClipboardReadAtOnce(TClipboardText{});
    case THolder::Another:
        if (std::unique_ptr<TClipboardRead> read = TX11ClipboardRead::Start(which)) {
            return read;
        }
        break;
    case THolder::Us:
    case THolder::Unknown:
        break;
    }
    return ClipboardReadAtOnce(which);
}
