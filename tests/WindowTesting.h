#pragma once

#include "IntList.h"

#include <QLineEdit>
#include <QList>
#include <QTest>

// What the user does to put an element in a list: the text in the box, then Enter.
inline void Enter(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

inline QList<int> Elements(const TIntList& list) {
    QList<int> values;
    for (std::int32_t value : Values(list)) {
        values.append(value);
    }
    return values;
}
