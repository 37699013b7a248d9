// A line's text kept at a byte a digit: whatever the pieces it is made of, every part read back is
// the text they make, wide characters and all.
#include "Caption.h"
#include "WindowTestCase.h"

#include <QStringList>
#include <QTest>

namespace {

// The caption made of pieces: each piece is appended as UTF-16, or as ASCII when it starts with
// "a:".
TCaption Made(const QStringList& pieces) {
    TCaption caption;
    for (const QString& piece : pieces) {
        if (piece.startsWith(QLatin1String("a:"))) {
            caption.AppendAscii(piece.mid(2).toStdString());
        } else {
            caption.Append(piece);
        }
    }
    return caption;
}

QString Joined(const QStringList& pieces) {
    QString text;
    for (const QString& piece : pieces) {
        text += piece.startsWith(QLatin1String("a:")) ? piece.mid(2) : piece;
    }
    return text;
}

} // namespace

class CaptionTest : public QObject {
    Q_OBJECT

private slots:
    void readsBackWhatWasAppended_data() {
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("empty") << QStringList{};
        QTest::newRow("digits only") << QStringList{"a:12 ", "a:-7 ", "0"};
        QTest::newRow("title then digits") << QStringList{"Список L: ", "a:1", "a:-20", "3"};
        QTest::newRow("wide text alone") << QStringList{"Нет повторений!"};
        QTest::newRow("wide after digits") << QStringList{"a:12", "Ж", "a:3"};
        QTest::newRow("wide in one piece with digits") << QStringList{"12 Ё 34", "a:5"};
        QTest::newRow("a pair of UTF-16 units") << QStringList{"a:1", QString::fromUtf8("😀"), "2"};
    }
    void readsBackWhatWasAppended() {
        QFETCH(QStringList, pieces);
        const TCaption caption = Made(pieces);
        const QString text = Joined(pieces);
        QCOMPARE(caption.ToString(), text);
        QCOMPARE(caption.size(), text.size());
        // Every part, across the border of head and tail too.
        for (qsizetype start = 0; start <= text.size(); ++start) {
            for (qsizetype length = 0; start + length <= text.size() + 1; ++length) {
                QCOMPARE(caption.Mid(start, length), text.mid(start, length));
            }
        }
        QCOMPARE(caption.Shortened(5),
                 text.size() <= 5 ? text : text.left(2) + QChar(0x2026) + text.right(2));
        TCaption copied;
        copied.AppendPart(caption, 1, text.size() - 2);
        QCOMPARE(copied.ToString(), text.mid(1, std::max<qsizetype>(text.size() - 2, 0)));
        QVERIFY(Made(pieces) == caption);
    }

    // Made room for, digits are appended in the room: the caption does not move as it grows.
    void appendsInTheRoomMade() {
        TCaption caption(QStringLiteral("Список L: "));
        caption.Reserve(1000);
        const qsizetype room = caption.Capacity();
        for (int i = 0; i < 90; ++i) {
            caption.AppendAscii("-2147483648");
        }
        QCOMPARE(caption.Capacity(), room);
        QCOMPARE(caption.size(), qsizetype{10 + 990});
    }
};

TAMREL_WINDOW_TEST_MAIN(CaptionTest)

#include "CaptionTest.moc"
