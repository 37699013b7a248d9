#include "ErrorBoxText.h"

#include "IntText.h"
#include "Utf8.h"

#include <QList>

namespace {

constexpr char16_t LeftToRightMark = 0x200E;
constexpr char16_t FirstStrongIsolate = 0x2068;
constexpr char16_t PopDirectionalIsolate = 0x2069;

// Whether a text could turn the reading order of the line it stands in: it holds right-to-left
// letters or digits, or direction controls of its own.
bool TurnsReadingOrder(const QString& text) {
    for (char32_t c : text.toUcs4()) {
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
        return message + QLatin1Char('.');
    }
    return message;
}

TErrorBoxContent ConversionErrorContent(const QString& typed, const QString& where,
                                        const QFontMetricsF& metrics, qreal room) {
    const bool isolate = TurnsReadingOrder(typed);
    const auto message = [isolate](const QString& quoted) {
        // The mark starts the line left to right; the isolate keeps the quoted text's own order
        // inside it, and ends whatever direction controls the text left open.
        const TUtf8 shown(
            isolate ? QChar(FirstStrongIsolate) + quoted + QChar(PopDirectionalIsolate) : quoted);
        const QString text = FromUtf8(InvalidIntegerMessage(shown.View()));
        return ErrorBoxText(isolate ? QChar(LeftToRightMark) + text : text);
    };
    TErrorBoxContent content;
    if (metrics.horizontalAdvance(typed) <= room) {
        content.Text = message(typed);
    } else {
        content.Text = message(metrics.elidedText(typed, Qt::ElideMiddle, room));
        content.Details = message(typed);
    }
    if (!where.isEmpty()) {
        const QString place = ErrorBoxText(where);
        content.Details =
            content.Details.isEmpty() ? place : place + QLatin1Char('\n') + content.Details;
    }
    return content;
}
