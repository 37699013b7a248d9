// The program's copies handed to other programs on X11, a part at a time.
//
// Qt hands a selection's text over by converting all of it for each request, tens of megabytes
// for a copied list, and writing it in parts of up to sixteen megabytes each, all with the window
// held; and the converted text stays in memory until the requestor has taken the last part, or
// for five seconds after it stops asking. The text of the program's own copy is ready as it is
// handed over (UTF-8, ASCII for a list), so its requests are answered here, before Qt sees them:
// at once when the text is short, otherwise in parts of a quarter of a megabyte (the INCR
// protocol), each as the requestor takes the last away, to any number of requestors at once.
// Everything else, the list of targets among it, Qt answers as before. Once the clipboard holds
// anything else, new requests are Qt's again; a requestor already taking the text in parts gets
// the rest of it, as from Qt, and the text's memory goes back with its last part, or once that
// requestor has stopped taking them.
#include "ClipboardOwnCopy.h"
#include "ClipboardRead.h"
#include "X11.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace {

// A part a requestor takes at a time: a fraction of a millisecond to write.
constexpr qsizetype PartBytes = 256 * 1024;
// A requestor that has taken nothing away for this long is given up, as Qt gives one up; sooner
// once the clipboard holds something else, so that the text's memory does not wait for it long.
constexpr qint64 RequestorSilenceMilliseconds = 5000;
constexpr qint64 LeftRequestorSilenceMilliseconds = 2000;

class TCopyServer : public QAbstractNativeEventFilter {
public:
    // The server, once the program runs on X11; null otherwise.
    static TCopyServer* Get() {
        static std::unique_ptr<TCopyServer> server = [] {
            xcb_connection_t* connection = X11Connection();
            return connection != nullptr ? std::unique_ptr<TCopyServer>(new TCopyServer(connection))
                                         : nullptr;
        }();
        return server.get();
    }

    ~TCopyServer() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    void Serve(const QMimeData* data, QByteArray text, bool ascii) {
        // Requestors of an earlier copy get the rest of theirs.
        data_ = data;
        text_ = std::move(text);
        ascii_ = ascii;
        QObject::connect(data, &QObject::destroyed, &sweep_, [this, data] {
            if (data_ == nullptr || data_ == data) {
                Drop();
            }
        });
    }

    int TransfersUnderWay() const { return static_cast<int>(transfers_.size()); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_SELECTION_REQUEST:
            return Request(*reinterpret_cast<const xcb_selection_request_event_t*>(event));
        case XCB_PROPERTY_NOTIFY:
            return Taken(*reinterpret_cast<const xcb_property_notify_event_t*>(event));
        default:
            return false;
        }
    }

private:
    struct TTransfer {
        QByteArray Text;
        xcb_atom_t Type;
        qsizetype Offset = 0;
        QElapsedTimer Quiet;
    };
    using TKey = std::pair<xcb_window_t, xcb_atom_t>;

    explicit TCopyServer(xcb_connection_t* connection) : connection_(connection) {
        const char* const names[] = {"CLIPBOARD",  "UTF8_STRING", "text/plain;charset=utf-8",
                                     "text/plain", "TEXT",        "INCR"};
        std::array<xcb_atom_t, std::size(names)> atoms{};
        for (std::size_t i = 0; i < atoms.size(); ++i) {
            const std::unique_ptr<xcb_intern_atom_reply_t, TFree> reply(xcb_intern_atom_reply(
                connection_,
                xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(names[i])),
                                names[i]),
                nullptr));
            atoms[i] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_NONE};
        }
        clipboard_ = atoms[0];
        utf8String_ = atoms[1];
        utf8Plain_ = atoms[2];
        plain_ = atoms[3];
        textTarget_ = atoms[4];
        incr_ = atoms[5];
        QCoreApplication::instance()->installNativeEventFilter(this);
        QObject::connect(&sweep_, &QTimer::timeout, [this] { Sweep(); });
        sweep_.setInterval(1000);
    }

    // Whether the clipboard still holds the copy being served.
    bool Serving() const {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        return data_ != nullptr && clipboard->ownsClipboard() &&
               clipboard->mimeData(QClipboard::Clipboard) == data_;
    }

    // The type a request's target is answered in; none for a target Qt answers.
    std::optional<xcb_atom_t> TypeFor(xcb_atom_t target) const {
        if (target == XCB_NONE) {
            return std::nullopt;
        }
        if (target == utf8String_ || target == utf8Plain_ || target == plain_) {
            return target;
        }
        // ISO 8859-1, which holds the text as it is only while it is ASCII.
        if ((target == XCB_ATOM_STRING || target == textTarget_) && ascii_) {
            return xcb_atom_t{XCB_ATOM_STRING};
        }
        return std::nullopt;
    }

    bool Request(const xcb_selection_request_event_t& request) {
        if (request.selection != clipboard_ || !Serving()) {
            return false;
        }
        const std::optional<xcb_atom_t> type = TypeFor(request.target);
        if (!type) {
            return false;
        }
        // A requestor that names no property, as old ones do, has it written to the target's.
        const xcb_atom_t property =
            request.property != XCB_NONE ? request.property : request.target;
        if (text_.size() <= PartBytes) {
            Put(request.requestor, property, *type, 8, text_.constData(), text_.size());
        } else {
            // In parts: the size first, under the type INCR; each part once the last is taken.
            const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(connection_, request.requestor, XCB_CW_EVENT_MASK,
                                         &events);
            const auto size = static_cast<std::uint32_t>(text_.size());
            Put(request.requestor, property, incr_, 32, &size, 1);
            TTransfer& transfer = transfers_[{request.requestor, property}];
            transfer = {text_, *type, 0, {}};
            transfer.Quiet.start();
            sweep_.start();
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = property;
        xcb_send_event(connection_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(connection_);
        return true;
    }

    // A requestor's property changed: when it took a part away, the next part.
    bool Taken(const xcb_property_notify_event_t& change) {
        const auto found = transfers_.find({change.window, change.atom});
        if (found == transfers_.end()) {
            return false;
        }
        if (change.state != XCB_PROPERTY_DELETE) {
            return true; // the part just written
        }
        TTransfer& transfer = found->second;
        transfer.Quiet.restart();
        const qsizetype part = std::min(PartBytes, transfer.Text.size() - transfer.Offset);
        Put(change.window, change.atom, transfer.Type, 8,
            transfer.Text.constData() + transfer.Offset, part);
        transfer.Offset += part;
        if (part == 0) {
            // The empty part, which ends the text.
            End(found);
        }
        xcb_flush(connection_);
        return true;
    }

    void Put(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::uint8_t format,
             const void* data, qsizetype bytes) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, property, type, format,
                            static_cast<std::uint32_t>(bytes / (format / 8)), data);
    }

    void End(std::map<TKey, TTransfer>::iterator transfer) {
        const xcb_window_t window = transfer->first.first;
        transfers_.erase(transfer);
        // The requestor's window is told of no more, unless another transfer to it goes on.
        if (std::none_of(transfers_.begin(), transfers_.end(),
                         [window](const auto& other) { return other.first.first == window; })) {
            const std::uint32_t events = XCB_EVENT_MASK_NO_EVENT;
            xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &events);
        }
        if (transfers_.empty()) {
            sweep_.stop();
        }
    }

    // The copy's data has gone: nothing of it is kept but for the requestors taking it now.
    void Drop() {
        data_ = nullptr;
        text_ = QByteArray();
    }

    // Requestors that stopped taking parts are given up.
    void Sweep() {
        const qint64 silence =
            Serving() ? RequestorSilenceMilliseconds : LeftRequestorSilenceMilliseconds;
        for (auto it = transfers_.begin(); it != transfers_.end();) {
            const auto next = std::next(it);
            if (it->second.Quiet.elapsed() > silence) {
                End(it);
            }
            it = next;
        }
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_;
    xcb_atom_t clipboard_ = XCB_NONE;
    xcb_atom_t utf8String_ = XCB_NONE;
    xcb_atom_t utf8Plain_ = XCB_NONE;
    xcb_atom_t plain_ = XCB_NONE;
    xcb_atom_t textTarget_ = XCB_NONE;
    xcb_atom_t incr_ = XCB_NONE;
    QPointer<const QMimeData> data_;
    QByteArray text_;
    bool ascii_ = false;
    std::map<TKey, TTransfer> transfers_;
    QTimer sweep_;
};

} // namespace

void PutCopyOnClipboard(QByteArray text, bool ascii) {
    QMimeData* data = NewOwnCopy(text);
    QGuiApplication::clipboard()->setMimeData(data);
    if (TCopyServer* server = TCopyServer::Get()) {
        server->Serve(data, std::move(text), ascii);
    }
}

int CopyTransfersUnderWay() {
    const TCopyServer* server = TCopyServer::Get();
    return server != nullptr ? server->TransfersUnderWay() : 0;
}
