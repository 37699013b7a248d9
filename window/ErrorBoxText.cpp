// The error box's texts: the period at the end, and a long typed text made to fit.
#include "ErrorBoxText.h"

#include "IntText.h"
#include "Utf8.h"

#include <QList>

namespace {

constexpr char16_t LeftToRightMark = 0x200E;
constexpr char16_t FirstStrongIsolate = 0x2068;
constexpr char16_t PopDirectionalIsolate = 0x2069;

// Whether a text could turn the reading order of the line it stands in: it holds right-to-left
// letters or digits. Direction controls of its own are shown by their codes and act no more.
bool TurnsReadingOrder(const QString& text) {
    for (char32_t c : text.toUcs4()) {
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
            return true;
        default:
            break;
        }
    }
    return false;
}

// Characters that draw nothing although they are not controls or spaces: the rest of Unicode's
// default-ignorable code points.
bool IsIgnorable(char32_t c) {
    return c == 0x034F || c == 0x115F || c == 0x1160 || (c >= 0x17B4 && c <= 0x17B5) ||
           (c >= 0x180B && c <= 0x180F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0xFFA0 || (c >= 0xE0000 && c <= 0xE0FFF);
}

bool ShowsNothing(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    case QChar::Separator_Space:
        return c != U' ';
    default:
        return IsIgnorable(c);
    }
}

} // namespace

QString VisibleText(const QString& typed) {
    QString shown;
    shown.reserve(typed.size());
    for (qsizetype at = 0; at < typed.size();) {
        // A lone surrogate stands as itself in the code point read here, and is shown by its code.
        char32_t c = typed[at].unicode();
        qsizetype length = 1;
        if (typed[at].isHighSurrogate() && at + 1 < typed.size() &&
            typed[at + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(typed[at], typed[at + 1]);
            length = 2;
        }
        if (ShowsNothing(c)) {
            shown += QStringLiteral("<U+%1>")
                         .arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'))
                         .toUpper();
        } else {
            shown += QStringView(typed).mid(at, length);
        }
        at += length;
    }
    return shown;
}

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
        return message + QLatin1Char('.');
    }
    return message;
}

TErrorBoxContent ConversionErrorContent(const QString& typed, const QFontMetricsF& metrics,
                                        qreal room) {
    const QString visible = VisibleText(typed);
    const bool isolate = TurnsReadingOrder(visible);
    const auto message = [isolate](const QString& quoted) {
        // The mark starts the line left to right; the isolate keeps the quoted text's own order
        // inside it.
        const TUtf8 shown(
            isolate ? QChar(FirstStrongIsolate) + quoted + QChar(PopDirectionalIsolate) : quoted);
        const QString text = FromUtf8(InvalidIntegerMessage(shown.View()));
        return ErrorBoxText(isolate ? QChar(LeftToRightMark) + text : text);
    };
    TErrorBoxContent content;
    if (metrics.horizontalAdvance(visible) <= room) {
        content.Text = message(visible);
    } else {
        content.Text = message(metrics.elidedText(visible, Qt::ElideMiddle, room));
        content.Details = message(visible);
    }
    return content;
}
