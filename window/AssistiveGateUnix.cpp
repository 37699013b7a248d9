// The gate before Qt's AT-SPI bridge.
#include "AssistiveGate.h"

#include "EditBox.h"
#include "Guard.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Where the bridge answers for every accessible object, a path each below it.
const QString ObjectsPath = QStringLiteral("/org/a11y/atspi/accessible");

// Takes the calls addressed to the bridge's objects; those the window answers itself it answers,
// and hands every other one on to the bridge.
class TGate : public QDBusVirtualObject {
public:
    explicit TGate(QDBusVirtualObject* bridge) : bridge_(bridge) {}

    QString introspect(const QString& path) const override {
        QDBusVirtualObject* bridge = bridge_.data();
        return bridge != nullptr ? bridge->introspect(path) : QString();
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() == QLatin1String("org.a11y.atspi.EditableText") &&
            message.member() == QLatin1String("PasteText")) {
            bool taken = false;
            Guard([&] { taken = Paste(message); });
            connection.send(message.createReply(QVariant(taken)));
            return true;
        }
        QDBusVirtualObject* bridge = bridge_.data();
        return bridge != nullptr && bridge->handleMessage(message, connection);
    }

private:
    // A paste into an entry box goes to the box, which reads the clipboard as the window reads
    // it; into anything else, nothing is pasted.
    static bool Paste(const QDBusMessage& message) {
        const QList<QVariant> arguments = message.arguments();
        if (arguments.size() != 1) {
            return false;
        }
        const QStringView id = QStringView(message.path()).mid(ObjectsPath.size() + 1);
        bool number = false;
        const QAccessible::Id object = id.toUInt(&number);
        QAccessibleInterface* accessible =
            number ? QAccessible::accessibleInterface(object) : nullptr;
        auto* box = accessible != nullptr ? qobject_cast<TEditBox*>(accessible->object()) : nullptr;
        return box != nullptr && box->PasteFromAssistiveTool(arguments.front().toInt());
    }

    QPointer<QDBusVirtualObject> bridge_;
};

void Install() {
    static TGate* gate = nullptr;
    if (gate != nullptr) {
        return;
    }
    // The bridge's connection to the accessibility bus is named so by Qt.
    QDBusConnection bus(QStringLiteral("a11y"));
    auto* bridge = qobject_cast<QDBusVirtualObject*>(bus.objectRegisteredAt(ObjectsPath));
    if (!bus.isConnected() || bridge == nullptr) {
        return;
    }
    auto* taking = new TGate(bridge);
    bus.unregisterObject(ObjectsPath);
    if (bus.registerVirtualObject(ObjectsPath, taking, QDBusConnection::SubPath)) {
        gate = taking;
        return;
    }
    // The bridge answers for itself as before.
    delete taking;
    bus.registerVirtualObject(ObjectsPath, bridge, QDBusConnection::SubPath);
}

} // namespace

void GuardAssistiveCalls() {
    // The bridge sets up its objects as it turns on, just after it says it is on.
    class TWatch : public QAccessible::ActivationObserver {
    public:
        void accessibilityActiveChanged(bool active) override {
            if (active) {
                QTimer::singleShot(0, qApp, [] { Guard(Install); });
            }
        }
    };
    static TWatch watch;
    QAccessible::installActivationObserver(&watch);
}
