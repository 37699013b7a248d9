#pragma once

#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where the window opens, how large it is, and the face it draws with: the design's figures,
// kept whole on any screen and inside any frame.

// The window's place on the screen and its outer size, frame included.
inline constexpr QPoint DesignedPlace{192, 114};
inline constexpr QSize DesignedOuterSize{421, 322};

// The design's face at its 11 pixels, plain or bold, in the first of the families the platform
// offers for it.
QFont DesignFont(bool bold);

// Where a window of the given outer size opens: at the wanted place when it lies whole on the
// available area there, otherwise moved just enough to do so (its top-left corner kept on the area
// when the window is larger than the area).
QPoint PlaceOnScreen(QPoint wanted, QSize outer, const QRect& available);

// The client size that makes the window 421 x 322 pixels with the given frame around it.
QSize ClientSizeFor(const QMargins& frame);
