#pragma once

#include "work/ShownLine.h"

#include <QObject>
#include <QString>

class QWidget;

// The most characters a line is spoken with: a longer one, its start and its end.
inline constexpr qsizetype AnnouncedLength = 256;

// Has screen readers speak a line once, wherever the focus is and without it moving: the line is
// shown to them as a notification of the window, which they read out each time it appears. It is
// nothing on the screen, so the window looks the same to everyone else.
class TAnnouncer : public QObject, public TAnnouncements {
    Q_OBJECT
public:
    explicit TAnnouncer(QWidget* window);

    void Announce(const QString& text) override;
    const QString& Text() const { return text_; }

private:
    QString text_;
};
