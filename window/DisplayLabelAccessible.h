#pragma once

#include <QAccessible>
#include <QString>

class QObject;

// What screen readers meet of a display label: static text whose name and text are the caption,
// with the text interface that lets them read a long caption piece by piece and follow its
// changes. Installed as an accessibility factory by the first label.
QAccessibleInterface* DisplayLabelInterface(const QString& className, QObject* object);
