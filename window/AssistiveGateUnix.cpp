// The gate before Qt's AT-SPI bridge.
#include "AssistiveGate.h"

#include "EditBox.h"
#include "Guard.h"

#include <QAccessible>
#include <QAction>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

namespace {

// Where the bridge answers for every accessible object, a path each below it.
const QString ObjectsPath = QStringLiteral("/org/a11y/atspi/accessible");

// The bridge's connection to the accessibility bus is named so by Qt.
QDBusConnection Bus() {
    return QDBusConnection(QStringLiteral("a11y"));
}

std::vector<std::pair<QPointer<QWidget>, TAssistiveRule>>& Rules() {
    static std::vector<std::pair<QPointer<QWidget>, TAssistiveRule>> rules;
    return rules;
}

const TAssistiveRule* RuleOf(const QWidget* window) {
    for (const auto& [ruled, rule] : Rules()) {
        if (ruled != nullptr && ruled == window) {
            return &rule;
        }
    }
    return nullptr;
}

QAccessibleInterface* Addressed(const QDBusMessage& message) {
    if (!message.path().startsWith(ObjectsPath + u'/')) {
        return nullptr;
    }
    bool number = false;
    const QAccessible::Id id =
        QStringView(message.path()).mid(ObjectsPath.size() + 1).toUInt(&number);
    return number ? QAccessible::accessibleInterface(id) : nullptr;
}

// The menu a menu item stands in, or null for anything else.
QMenu* MenuOf(QAccessibleInterface* item) {
    if (item->role() != QAccessible::MenuItem ||
        qobject_cast<QAction*>(item->object()) == nullptr) {
        return nullptr;
    }
    QAccessibleInterface* parent = item->parent();
    return parent != nullptr ? qobject_cast<QMenu*>(parent->object()) : nullptr;
}

// The window whose rule holds for an object: its own, or for a menu's item that of the menu's
// owner.
const QWidget* WindowOf(QAccessibleInterface* target) {
    if (QMenu* menu = MenuOf(target)) {
        return menu->parentWidget() != nullptr ? menu->parentWidget()->window() : nullptr;
    }
    const auto* widget = qobject_cast<const QWidget*>(target->object());
    return widget != nullptr ? widget->window() : nullptr;
}

// The name of the action an Action call addresses.
QString ActionCalled(QAccessibleInterface* target, const QDBusMessage& message) {
    QAccessibleActionInterface* actions = target->actionInterface();
    const QList<QVariant> arguments = message.arguments();
    if (actions == nullptr || arguments.size() != 1) {
        return {};
    }
    const QStringList names = actions->actionNames();
    const int index = arguments.front().toInt();
    return index >= 0 && index < names.size() ? names.at(index) : QString();
}

// Whether a call changes something: the text, the clipboard, the cursor, the selection, the
// focus. A press of a button is weighed by the button itself, which lets some presses through.
bool Changes(QAccessibleInterface* target, const QDBusMessage& message) {
    const QString interface = message.interface();
    const QString member = message.member();
    if (interface == QLatin1String("org.a11y.atspi.EditableText")) {
        return true;
    }
    if (interface == QLatin1String("org.a11y.atspi.Text")) {
        return member == QLatin1String("SetCaretOffset") ||
               member == QLatin1String("SetSelection") || member == QLatin1String("AddSelection") ||
               member == QLatin1String("RemoveSelection") ||
               member.startsWith(QLatin1String("ScrollSubstringTo"));
    }
    if (interface == QLatin1String("org.a11y.atspi.Component")) {
        return member == QLatin1String("GrabFocus") || member.startsWith(QLatin1String("Set")) ||
               member.startsWith(QLatin1String("ScrollTo"));
    }
    if (interface == QLatin1String("org.a11y.atspi.Action") &&
        member == QLatin1String("DoAction")) {
        return ActionCalled(target, message) != QAccessibleActionInterface::pressAction();
    }
    return false;
}

// A menu's item pressed as the keyboard would choose it: the menu closes first, then the item's
// command runs, once the call has been answered.
void Choose(QMenu* menu, QAction* action) {
    QTimer::singleShot(0, menu, [menu, item = QPointer<QAction>(action)] {
        Guard([&] {
            if (item == nullptr || !menu->isVisible() || !menu->actions().contains(item.data())) {
                return;
            }
            menu->setActiveAction(item);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(menu, &enter);
        });
    });
}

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
        std::optional<bool> answer;
        Guard([&] { answer = Weigh(message); });
        if (answer.has_value()) {
            connection.send(message.createReply(QVariant(*answer)));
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
        QAccessibleInterface* accessible = Addressed(message);
        auto* box = accessible != nullptr ? qobject_cast<TEditBox*>(accessible->object()) : nullptr;
        return box != nullptr && box->PasteFromAssistiveTool(arguments.front().toInt());
    }

    // The answer to a call the gate takes: refused, or a menu's item chosen; none for a call the
    // bridge answers.
    static std::optional<bool> Weigh(const QDBusMessage& message) {
        QAccessibleInterface* target = Addressed(message);
        if (target == nullptr) {
            return std::nullopt;
        }
        const TAssistiveRule* rule = RuleOf(WindowOf(target));
        const bool open = rule == nullptr || !rule->CommandsOpen || rule->CommandsOpen();
        QMenu* menu = MenuOf(target);
        if (menu != nullptr && message.interface() == QLatin1String("org.a11y.atspi.Action") &&
            message.member() == QLatin1String("DoAction") &&
            ActionCalled(target, message) == QAccessibleActionInterface::pressAction()) {
            auto* action = static_cast<QAction*>(target->object());
            if (open && action->isEnabled()) {
                Choose(menu, action);
                return true;
            }
            if (!open && rule->Refused) {
                rule->Refused();
            }
            return false;
        }
        if (!open && Changes(target, message)) {
            if (rule->Refused) {
                rule->Refused();
            }
            return false;
        }
        return std::nullopt;
    }

    QPointer<QDBusVirtualObject> bridge_;
};

void Install() {
    static TGate* gate = nullptr;
    if (gate != nullptr) {
        return;
    }
    QDBusConnection bus = Bus();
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

// An object on the bus as AT-SPI names it: the connection's name and the object's path.
QDBusArgument Reference(const QDBusConnection& bus, const QString& path) {
    QDBusArgument reference;
    reference.beginStructure();
    reference << bus.baseService() << QDBusObjectPath(path);
    reference.endStructure();
    return reference;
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

void SetAssistiveRule(QWidget* window, TAssistiveRule rule) {
    auto& rules = Rules();
    std::erase_if(rules, [window](const auto& ruled) {
        return ruled.first == nullptr || ruled.first == window;
    });
    rules.emplace_back(window, std::move(rule));
}

void TellBusy(QWidget* window, bool busy) {
    // Asked first: naming a connection starts Qt's D-Bus thread, which a program that no
    // assistive tool listens to has no use for.
    if (!QAccessible::isActive()) {
        return;
    }
    QDBusConnection bus = Bus();
    if (!bus.isConnected()) {
        return;
    }
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
    if (accessible == nullptr) {
        return;
    }
    const QString path = ObjectsPath + u'/' + QString::number(QAccessible::uniqueId(accessible));
    QDBusMessage changed = QDBusMessage::createSignal(
        path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("StateChanged"));
    changed.setArguments(
        {QStringLiteral("busy"), int{busy}, 0,
         QVariant::fromValue(QDBusVariant(QVariant::fromValue(Reference(bus, path)))),
         QVariant::fromValue(Reference(bus, ObjectsPath + QStringLiteral("/root")))});
    bus.send(changed);
}
