// The main window as the X server and the window manager treat it.
#include "WindowWatch.h"

#include "Guard.h"
#include "X11.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <utility>

namespace {

// Sees each native event before Qt handles it and picks out two that concern the watched window:
// its destruction, and a close request that comes while Blocked says a box holds it. The callbacks
// are put off to the event loop, never run inside the filter.
class TWatcher : public QAbstractNativeEventFilter {
public:
    // InternAtom waits for the server's answer, so both atoms are fetched once here and the filter
    // only compares numbers.
    TWatcher(QWidget* window, TWindowWatch watch, xcb_connection_t* connection)
        : window_(window), watch_(std::move(watch)),
          protocols_(InternAtom(connection, "WM_PROTOCOLS")),
          deleteWindow_(InternAtom(connection, "WM_DELETE_WINDOW")) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        // winId() would create a native window where there is none yet, so the created state is
        // checked first.
        if (type != "xcb_generic_event_t" || window_.isNull() ||
            !window_->testAttribute(Qt::WA_WState_Created)) {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const auto shown = static_cast<xcb_window_t>(window_->winId());
        // The top bit marks an event sent by another client, as window managers send close
        // requests: 161 & 0x7f gives 33, XCB_CLIENT_MESSAGE.
        switch (event->response_type & 0x7f) {
        case XCB_DESTROY_NOTIFY: {
            // Qt destroys a window of its own only once it has let go of it: a window destroyed
            // while Qt still shows it was destroyed from outside.
            const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            if (destroyed->window == shown && !gone_) {
                gone_ = true;
                // With the window as context, the call is dropped if the window object is deleted
                // first.
                QTimer::singleShot(0, window_.data(), [gone = watch_.Gone] { Guard(gone); });
            }
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
            // Format 32 means the data is 32-bit words; the first names the protocol asked for.
            if (client->window == shown && client->format == 32 && client->type == protocols_ &&
                client->data.data32[0] == deleteWindow_ && watch_.Blocked && watch_.Blocked()) {
                QTimer::singleShot(0, window_.data(),
                                   [refused = watch_.CloseRefused] { Guard(refused); });
            }
            break;
        }
        default:
            break;
        }
        // False in every case: Qt still handles the event itself.
        return false;
    }

private:
    QPointer<QWidget> window_;
    TWindowWatch watch_;
    xcb_atom_t protocols_;
    xcb_atom_t deleteWindow_;
    bool gone_ = false;
};

} // namespace

void WatchWindow(QWidget* window, TWindowWatch watch) {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return;
    }
    // One watcher serves the program: a later call replaces the earlier window's watch.
    static std::unique_ptr<TWatcher> watcher;
    if (watcher != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(watcher.get());
    }
    watcher = std::make_unique<TWatcher>(window, std::move(watch), connection);
    QCoreApplication::instance()->installNativeEventFilter(watcher.get());
}
