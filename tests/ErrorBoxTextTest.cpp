// What the error box says: the period rule, and the message for a text that did not convert,
// its invisible characters shown, shortened when it would not fit, and set apart from the
// message's reading order when it could turn it.
#include "ErrorBoxText.h"
#include "WindowTestCase.h"

#include <QFont>
#include <QTest>

namespace {

// Isolated puts the mark before the whole message and the isolate pair directly around the quoted
// text, inside the apostrophes.
const QChar LeftToRightMark(0x200E);
const QChar FirstStrongIsolate(0x2068);
const QChar PopDirectionalIsolate(0x2069);
const QChar Ellipsis(0x2026);

QString Message(const QString& quoted) {
    return "'" + quoted + "' is not a valid integer value.";
}

// The mark is a strong left-to-right character, so it settles the base direction of the whole
// message, while the isolate pair keeps the quoted text from reordering the words and apostrophes
// around it.
QString Isolated(const QString& quoted) {
    return LeftToRightMark + Message(FirstStrongIsolate + quoted + PopDirectionalIsolate);
}

} // namespace

class ErrorBoxTextTest : public QObject {
    Q_OBJECT

private slots:
    void periodAdded_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "abc"
                                << "abc.";
        QTest::newRow("apostrophe") << "'x'"
                                    << "'x'";
        QTest::newRow("period") << "done."
                                << "done.";
        QTest::newRow("comma") << "a,"
                               << "a,";
        QTest::newRow("blank") << "a "
                               << "a ";
        // The slash is the code right after the period (0x2F after 0x2E), so this row fixes where
        // the characters that suppress the period end: comma and period get none, slash does.
        QTest::newRow("slash") << "a/"
                               << "a/.";
        QTest::newRow("cyrillic") << QStringLiteral("ошибка") << QStringLiteral("ошибка.");
        QTest::newRow("empty") << ""
                               << "";
    }

    void periodAdded() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorBoxText(message), shown);
    }

    // text empty: the text is too wide for the room and is quoted shortened in the middle.
    void conversionError_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        // Empty details mean that nothing was cut. When the text is shortened, the details carry
        // the message with the whole quote.
        QTest::addColumn<QString>("details");
        // At a room of 200, 300 characters would each have to be under 0.67 wide to fit, so this
        // text must be shortened.
        const QString nines(300, '9');
        const QString hebrew = QStringLiteral("שלום");

        QTest::newRow("short") << "1x" << Message("1x") << QString();
        QTest::newRow("cyrillic") << QStringLiteral("абв") << Message(QStringLiteral("абв"))
                                  << QString();
        QTest::newRow("too wide") << nines << QString() << Message(nines);
        QTest::newRow("right to left") << hebrew << Isolated(hebrew) << QString();
        // These digits are not right-to-left letters, yet they take part in bidirectional
        // reordering, so they need the isolate as Hebrew does.
        QTest::newRow("arabic digits")
            << QStringLiteral("١٢") << Isolated(QStringLiteral("١٢")) << QString();
        // Once the override is written as its code, nothing in the quote can turn the reading
        // order, so neither mark nor isolates are expected.
        QTest::newRow("an override left open")
            << QStringLiteral("1\u202E2") << Message("1<U+202E>2") << QString();
        QTest::newRow("too wide, right to left")
            << hebrew.repeated(40) << QString() << Isolated(hebrew.repeated(40));
        // Each typed pair grows from 2 characters to 9, so 80 typed characters become 360 visible
        // ones, and the details must hold the codes too.
        QTest::newRow("too wide, invisible characters")
            << QStringLiteral("1\u200B").repeated(40) << QString()
            << Message(QStringLiteral("1<U+200B>").repeated(40));
    }

    void conversionError() {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, details);
        QFont font(QStringLiteral("Liberation Sans"));
        // A size in pixels, not points, keeps the measured widths independent of the screen's
        // resolution.
        font.setPixelSize(11);
        const QFontMetricsF metrics(font);
        constexpr qreal room = 200;

        const TErrorBoxContent content = ConversionErrorContent(typed, metrics, room);
        QCOMPARE(content.Details, details);
        if (!text.isEmpty()) {
            QCOMPARE(content.Text, text);
            return;
        }
        // Shortened: both ends of the text kept around an ellipsis, the whole within the room.
        const qsizetype open = content.Text.indexOf('\'');
        const qsizetype close = content.Text.lastIndexOf('\'');
        // The outermost apostrophes delimit the quote; this works because no row types an
        // apostrophe and the message has no others.
        QString quoted = content.Text.mid(open + 1, close - open - 1);
        // The isolates come off in pairs so that the end and width checks below see only the text
        // itself.
        if (quoted.startsWith(FirstStrongIsolate)) {
            QVERIFY(quoted.endsWith(PopDirectionalIsolate));
            quoted = quoted.mid(1, quoted.size() - 2);
        }
        // The mark is expected in the short text exactly when the full message in the details is
        // isolated, so both must be set apart alike.
        const QString before = details.contains(FirstStrongIsolate) ? LeftToRightMark : QString();
        QCOMPARE(content.Text.left(open) + content.Text.mid(close),
                 before + "' is not a valid integer value.");
        QVERIFY(quoted.contains(Ellipsis));
        // Shortening works on the visible form, so the ends are compared with that: in the row of
        // zero-width spaces the last character is the '>' of a code, not the typed space.
        const QString visible = VisibleText(typed);
        QVERIFY(quoted.size() < visible.size());
        QCOMPARE(quoted.front(), visible.front());
        QCOMPARE(quoted.back(), visible.back());
        QVERIFY(metrics.horizontalAdvance(quoted) <= room);
    }

    // Characters that show nothing stand as their codes, so that a text that looks like a number
    // is seen not to be one; everything else, right-to-left letters and emoji among it, as typed.
    void visibleText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "12ab"
                               << "12ab";
        // An ordinary blank stays, while the no-break space below, which looks the same, becomes a
        // code.
        QTest::newRow("blank kept") << " 1 2"
                                    << " 1 2";
        QTest::newRow("zero-width space") << QStringLiteral("1\u200B2") << "1<U+200B>2";
        QTest::newRow("joiners") << QStringLiteral("1\u200C2\u200D3\u2060")
                                 << "1<U+200C>2<U+200D>3<U+2060>";
        QTest::newRow("direction marks")
            << QStringLiteral("\u200E42\u200F") << "<U+200E>42<U+200F>";
        QTest::newRow("direction controls")
            << QStringLiteral("\u202A1\u202C\u2066\u2069") << "<U+202A>1<U+202C><U+2066><U+2069>";
        QTest::newRow("byte order mark") << QStringLiteral("\uFEFF7") << "<U+FEFF>7";
        QTest::newRow("soft hyphen") << QStringLiteral("1\u00AD0") << "1<U+00AD>0";
        QTest::newRow("no-break space") << QStringLiteral("\u00A042") << "<U+00A0>42";
        QTest::newRow("thin space") << QStringLiteral("4\u20092") << "4<U+2009>2";
        QTest::newRow("control character") << QStringLiteral("4\u00012") << "4<U+0001>2";
        QTest::newRow("tab") << "4\t2"
                             << "4<U+0009>2";
        QTest::newRow("line separator") << QStringLiteral("4\u20282") << "4<U+2028>2";
        QTest::newRow("variation selector") << QStringLiteral("4\uFE0F") << "4<U+FE0F>";
        // This character takes two UTF-16 units but must give one five-digit code, not two
        // surrogate codes.
        QTest::newRow("tag character") << QStringLiteral("4\U000E0031") << "4<U+E0031>";
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + "1"
                                        << "<U+D800>1";
        QTest::newRow("emoji kept")
            << QStringLiteral("4\U0001F600") << QStringLiteral("4\U0001F600");
        QTest::newRow("hebrew kept") << QStringLiteral("שלום") << QStringLiteral("שלום");
        QTest::newRow("fullwidth digits kept") << QStringLiteral("１２") << QStringLiteral("１２");
    }

    void visibleText() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(VisibleText(typed), shown);
    }
};

TAMREL_WINDOW_TEST_MAIN(ErrorBoxTextTest)

#include "ErrorBoxTextTest.moc"
