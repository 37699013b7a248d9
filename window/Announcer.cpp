// A line said to screen readers once, wherever the focus is.
#include "Announcer.h"

#include "AccessibleFactory.h"
#include "TipText.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QWidget>

namespace {

class TAnnouncerAccessible : public QAccessibleObject {
public:
    explicit TAnnouncerAccessible(TAnnouncer* announcer) : QAccessibleObject(announcer) {}

    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Name) {
            return Announcer()->Text();
        }
        return {};
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(Announcer()->parent());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

private:
    const TAnnouncer* Announcer() const { return static_cast<const TAnnouncer*>(object()); }
};

QAccessibleInterface* AnnouncerInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(TAnnouncer::staticMetaObject.className())) {
        return new TAnnouncerAccessible(static_cast<TAnnouncer*>(object));
    }
    return nullptr;
}

} // namespace

TAnnouncer::TAnnouncer(QWidget* window) : QObject(window) {
    InstallAccessibleFactory<AnnouncerInterface>();
}

void TAnnouncer::Announce(const QString& text) {
    // Kept short: a screen reader speaks all of it, and a long list is better read from its line
    // than heard as thousands of digits.
    text_ = ShortenedInTheMiddle(text, AnnouncedLength);
    // The new name first: a screen reader may have cached the old one, and would read that out
    // when told that the notification shows.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
