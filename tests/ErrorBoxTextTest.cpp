// What the error box says: the period rule, and the message for a text that did not convert,
// shortened when it would not fit, with its place in a paste, and set apart from the message's
// reading order when it could turn it.
#include "ErrorBoxText.h"
#include "WindowTestCase.h"

#include <QFont>
#include <QTest>

namespace {

const QChar LeftToRightMark(0x200E);
const QChar FirstStrongIsolate(0x2068);
const QChar PopDirectionalIsolate(0x2069);
const QChar Ellipsis(0x2026);

QString Message(const QString& quoted) {
    return "'" + quoted + "' is not a valid integer value.";
}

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
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("details");
        const QString nines(300, '9');
        const QString hebrew = QStringLiteral("שלום");

        QTest::newRow("short") << "1x" << QString() << Message("1x") << QString();
        QTest::newRow("short, in a paste") << "1x" << QStringLiteral("Элемент 3 из 5")
                                           << Message("1x") << QStringLiteral("Элемент 3 из 5.");
        QTest::newRow("cyrillic") << QStringLiteral("абв") << QString()
                                  << Message(QStringLiteral("абв")) << QString();
        QTest::newRow("too wide") << nines << QString() << QString() << Message(nines);
        QTest::newRow("too wide, in a paste")
            << nines << QStringLiteral("Элемент 1 из 2") << QString()
            << QStringLiteral("Элемент 1 из 2.\n") + Message(nines);
        QTest::newRow("right to left") << hebrew << QString() << Isolated(hebrew) << QString();
        QTest::newRow("arabic digits")
            << QStringLiteral("١٢") << QString() << Isolated(QStringLiteral("١٢")) << QString();
        QTest::newRow("an override left open") << QStringLiteral("1\u202E2") << QString()
                                               << Isolated(QStringLiteral("1\u202E2")) << QString();
        QTest::newRow("too wide, right to left")
            << hebrew.repeated(40) << QString() << QString() << Isolated(hebrew.repeated(40));
    }

    void conversionError() {
        QFETCH(QString, typed);
        QFETCH(QString, where);
        QFETCH(QString, text);
        QFETCH(QString, details);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(11);
        const QFontMetricsF metrics(font);
        constexpr qreal room = 200;

        const TErrorBoxContent content = ConversionErrorContent(typed, where, metrics, room);
        QCOMPARE(content.Details, details);
        if (!text.isEmpty()) {
            QCOMPARE(content.Text, text);
            return;
        }
        // Shortened: both ends of the text kept around an ellipsis, the whole within the room.
        const qsizetype open = content.Text.indexOf('\'');
        const qsizetype close = content.Text.lastIndexOf('\'');
        QString quoted = content.Text.mid(open + 1, close - open - 1);
        if (quoted.startsWith(FirstStrongIsolate)) {
            QVERIFY(quoted.endsWith(PopDirectionalIsolate));
            quoted = quoted.mid(1, quoted.size() - 2);
        }
        const QString before = details.contains(FirstStrongIsolate) ? LeftToRightMark : QString();
        QCOMPARE(content.Text.left(open) + content.Text.mid(close),
                 before + "' is not a valid integer value.");
        QVERIFY(quoted.contains(Ellipsis));
        QVERIFY(quoted.size() < typed.size());
        QCOMPARE(quoted.front(), typed.front());
        QCOMPARE(quoted.back(), typed.back());
        QVERIFY(metrics.horizontalAdvance(quoted) <= room);
    }
};

TAMREL_WINDOW_TEST_MAIN(ErrorBoxTextTest)

#include "ErrorBoxTextTest.moc"
