// Where the window opens, its size inside its frame, and its face.
#include "FormGeometry.h"

#include "Platform.h"

#include <algorithm>

QFont DesignFont(bool bold) {
    QFont font;
    font.setFamilies(DesignFamilies());
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

QPoint PlaceOnScreen(QPoint wanted, QSize outer, const QRect& available) {
    const int x =
        std::max(std::min(wanted.x(), available.right() + 1 - outer.width()), available.left());
    const int y =
        std::max(std::min(wanted.y(), available.bottom() + 1 - outer.height()), available.top());
    return {x, y};
}

QSize ClientSizeFor(const QMargins& frame) {
    constexpr int outerWidth = DesignedOuterSize.width();
    constexpr int outerHeight = DesignedOuterSize.height();
    if (frame.isNull()) {
        // Until the window manager tells the frame: the classic Windows one, 4 pixels around and
        // 23 for the caption.
        return {outerWidth - 8, outerHeight - 27};
    }
    return {outerWidth - frame.left() - frame.right(), outerHeight - frame.top() - frame.bottom()};
}
