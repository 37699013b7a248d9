// The refusals of a clipboard's text, as the error box says them.
#include "ClipboardText.h"

#include "WindowTexts.h"

#include <QLocale>

namespace {

// A count as Russian writes it, its thousands set apart: «1 000 003».
QString RussianNumber(std::uint64_t number) {
    // The locale is named here, not taken from the system, so the grouping is the same on every
    // machine.
    return QLocale(QLocale::Russian, QLocale::Russia).toString(static_cast<qulonglong>(number));
}

} // namespace

QString ClipboardRefusalText(TClipboardRefusal why, std::uint64_t ceiling) {
    switch (why) {
    // Leaves the switch for the return after it, which also serves a value outside the
    // enumerators.
    case TClipboardRefusal::NotHandedOver:
        break;
    case TClipboardRefusal::Incomplete:
        return QString::fromUtf16(ClipboardIncompleteText);
    case TClipboardRefusal::Changed:
        return QString::fromUtf16(ClipboardChangedText);
    case TClipboardRefusal::TooLong:
        // The shift turns bytes into whole mebibytes, rounded down: 1048576 gives 1, one byte less
        // gives 0, as does the default ceiling, so this case needs the real one passed.
        return QString::fromUtf16(ClipboardTooLongText).arg(RussianNumber(ceiling >> 20));
    case TClipboardRefusal::NotText:
        return QString::fromUtf16(ClipboardNotTextText);
    }
    return QString::fromUtf16(ClipboardSilentText);
}

QString ClipboardEncodingText(const char* encoding, bool cut, bool unsupported, std::uint64_t at,
                              std::uint64_t length) {
    // Tested first, so cut wins when both flags are set; encoding goes unused in either case.
    if (cut) {
        return QString::fromUtf16(ClipboardCutText).arg(RussianNumber(at), RussianNumber(length));
    }
    if (unsupported) {
        return QString::fromUtf16(ClipboardUnsupportedText)
            .arg(RussianNumber(at), RussianNumber(length));
    }
    // The encoding fills the first place marker here, which moves at and length to the second and
    // third.
    return QString::fromUtf16(ClipboardWrongEncodingText)
        .arg(QLatin1String(encoding), RussianNumber(at), RussianNumber(length));
}
