#pragma once

#include <QAccessible>

// Has screen readers meet objects through the interfaces Factory makes. Qt asks every factory
// installed for every object it meets, so each is installed once, by the first object that needs
// it, however many follow.
template <QAccessible::InterfaceFactory Factory> void InstallAccessibleFactory() {
    static const bool installed = (QAccessible::installFactory(Factory), true);
    Q_UNUSED(installed);
}
