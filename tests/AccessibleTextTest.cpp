// The pieces of text a screen reader or a braille display asks of the lines and the entry boxes:
// a character, a word, a sentence or a line before, at or after any offset, the end of the text
// included, each answered and each a piece of the text it names.
#include "DisplayLabel.h"
#include "EditBox.h"
#include "WindowTestCase.h"

#include <QAccessible>
#include <QTest>

#include <memory>

namespace {

using TBoundary = QAccessible::TextBoundaryType;
// The order matters: Sweep uses the value as an index into its list of names for the failure
// message, so Before is 0, At is 1 and After is 2. The rows of piecesFound_data carry it as an
// int.
enum TWhere { Before, At, After };

// The units Sweep asks for. A unit added here is asked at every swept offset, in all three
// directions, and must satisfy the rules in Fault.
const TBoundary Boundaries[] = {QAccessible::CharBoundary,     QAccessible::WordBoundary,
                                QAccessible::SentenceBoundary, QAccessible::ParagraphBoundary,
                                QAccessible::LineBoundary,     QAccessible::NoBoundary};

// One reply of the text interface. The piece runs from Start up to but not including End, in
// UTF-16 units, so an empty piece has Start equal to End.
struct TAnswer {
    QString Text;
    int Start;
    int End;
};

TAnswer Ask(QAccessibleTextInterface* text, int offset, TBoundary boundary, TWhere where) {
    // -9 is neither an offset in a text nor the -1 of a refused query, so offsets the interface
    // leaves unwritten are reported by Fault, not taken for an answer.
    TAnswer answer{{}, -9, -9};
    switch (where) {
    case Before:
        answer.Text = text->textBeforeOffset(offset, boundary, &answer.Start, &answer.End);
        break;
    case At:
        answer.Text = text->textAtOffset(offset, boundary, &answer.Start, &answer.End);
        break;
    case After:
        answer.Text = text->textAfterOffset(offset, boundary, &answer.Start, &answer.End);
        break;
    }
    return answer;
}

// What is wrong with an answer, or nothing: the piece must be the text between its offsets, and
// stand where it was asked for.
QString Fault(const QString& whole, int offset, TBoundary boundary, TWhere where,
              const TAnswer& answer) {
    const int size = static_cast<int>(whole.size());
    // -1 stands for the end of the text: in "12" it means 2. Other negative offsets stay as they
    // are and count as outside.
    const int at = offset == -1 ? size : offset;
    // The end itself, at == size, is a valid place to ask. Beyond it the only right answer is
    // empty text with both offsets -1.
    if (at < 0 || at > size) {
        return answer.Start == -1 && answer.End == -1 && answer.Text.isEmpty()
                   ? QString()
                   : QStringLiteral("an answer for an offset outside the text");
    }
    if (answer.Start < 0 || answer.Start > answer.End || answer.End > size) {
        return QStringLiteral("offsets %1..%2 outside the text").arg(answer.Start).arg(answer.End);
    }
    if (answer.Text != whole.mid(answer.Start, answer.End - answer.Start)) {
        return QStringLiteral("the text is not the text between its offsets");
    }
    switch (where) {
    case At:
        // The end offset lies past the last character, so no piece can hold it; the next check
        // covers it.
        if (at < size && !(answer.Start <= at && at < answer.End)) {
            return QStringLiteral("the piece does not hold the offset");
        }
        // Asked at offset 2 of "12", a word query must give a piece ending at 2. Characters are
        // exempt, and for an empty text the range check above has already forced 0..0.
        if (at == size && size > 0 && boundary != QAccessible::CharBoundary && answer.End != size) {
            return QStringLiteral("at the end, not the last piece");
        }
        break;
    case Before:
        // The piece may end right at the offset, as 2..3 does for offset 3 of "1 2". An empty
        // piece passes too.
        if (answer.End > at) {
            return QStringLiteral("the piece before ends after the offset");
        }
        break;
    case After:
        // An empty piece is let through first because at the end of the text it can only start at
        // the offset itself: for offset 3 of "1 2" it is 3..3.
        if (!answer.Text.isEmpty() && answer.Start <= at) {
            return QStringLiteral("the piece after starts at or before the offset");
        }
        break;
    }
    return {};
}

// Every query at every offset, and some outside, of a widget's accessible text.
void Sweep(QWidget* widget, const QString& whole, const QList<int>& offsets) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible != nullptr);
    QAccessibleTextInterface* text = accessible->textInterface();
    QVERIFY(text != nullptr);
    // Offsets are judged against whole, so it must be the text the interface presents, which for a
    // long line is the shortened one.
    QCOMPARE(text->text(0, text->characterCount()), whole);
    for (const TBoundary boundary : Boundaries) {
        for (const TWhere where : {Before, At, After}) {
            for (const int offset : offsets) {
                const TAnswer answer = Ask(text, offset, boundary, where);
                const QString fault = Fault(whole, offset, boundary, where, answer);
                if (!fault.isEmpty()) {
                    // QFAIL leaves Sweep at the first fault but not its caller, so a test that
                    // sweeps two widgets still goes on to the second.
                    QFAIL(
                        qPrintable(QStringLiteral("boundary %1, %2 offset %3 of %4: %5 (%6 %7..%8)")
                                       .arg(boundary)
                                       .arg(QStringList{"before", "at", "after"}[where])
                                       .arg(offset)
                                       .arg(whole.left(40), fault, answer.Text.left(40))
                                       .arg(answer.Start)
                                       .arg(answer.End)));
                }
            }
        }
    }
}

// For size 2 this gives -1, -3, 3, 0, 1, 2: the end by its alias, one offset outside on either
// side, then each place in the text, its end included.
QList<int> EveryOffset(int size) {
    QList<int> offsets{-1, -3, size + 1};
    for (int offset = 0; offset <= size; ++offset) {
        offsets.append(offset);
    }
    return offsets;
}

} // namespace

// The rules in Fault are loose: an interface that always answered Before with an empty 0..0 would
// pass them. The table of piecesFound therefore pins exact pieces, while the two sweeps look for
// broken answers across many offsets.
class AccessibleTextTest : public QObject {
    Q_OBJECT

private slots:
    // Each piece as a reader meets it, in an entry box.
    void piecesFound_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("boundary");
        QTest::addColumn<int>("where");
        QTest::addColumn<QString>("piece");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        const int word = QAccessible::WordBoundary;
        const int character = QAccessible::CharBoundary;
        const int sentence = QAccessible::SentenceBoundary;
        const int line = QAccessible::LineBoundary;
        QTest::newRow("the word at the end") << "12" << 2 << word << int(At) << "12" << 0 << 2;
        QTest::newRow("the word at -1") << "12" << -1 << word << int(At) << "12" << 0 << 2;
        // A leading sign belongs to its number, 0..2; between two numbers, as in the next row, it
        // is a piece of its own.
        QTest::newRow("a sign that starts a number")
            << "-7" << 0 << word << int(At) << "-7" << 0 << 2;
        QTest::newRow("a sign between numbers") << "5-7" << 1 << word << int(At) << "-" << 1 << 2;
        QTest::newRow("a blank between words") << "1 2" << 1 << word << int(At) << " " << 1 << 2;
        // Blanks count as pieces, so what follows the "1" is the blank at 1..2, not the "2".
        QTest::newRow("the word after") << "1 2" << 0 << word << int(After) << " " << 1 << 2;
        QTest::newRow("the word before the end")
            << "1 2" << 3 << word << int(Before) << "2" << 2 << 3;
        QTest::newRow("nothing after the last word")
            << "1 2" << 2 << word << int(After) << "" << 3 << 3;
        QTest::newRow("nothing before the first word")
            << "12" << 1 << word << int(Before) << "" << 0 << 0;
        // Unlike a word, a character is not looked for backwards from the end: the answer is
        // empty, at 2..2.
        QTest::newRow("no character at the end")
            << "12" << 2 << character << int(At) << "" << 2 << 2;
        QTest::newRow("the character before the end")
            << "12" << 2 << character << int(Before) << "2" << 1 << 2;
        // Offset 1 falls between the letter and its combining mark; the piece widens to both,
        // 0..2.
        QTest::newRow("a letter with its mark")
            << "e\u0301x" << 1 << character << int(At) << "e\u0301" << 0 << 2;
        // The digit takes two UTF-16 units, and offset 1 points at the second of them.
        QTest::newRow("a surrogate pair")
            << "\U0001D7D9x" << 1 << character << int(At) << "\U0001D7D9" << 0 << 2;
        QTest::newRow("the sentence at the end")
            << "Нет повторений!" << 15 << sentence << int(At) << "Нет повторений!" << 0 << 15;
        // The blank after the full stop goes with the sentence it ends, so the next one starts at
        // 3.
        QTest::newRow("a sentence with its blank")
            << "1. 2" << 1 << sentence << int(At) << "1. " << 0 << 3;
        QTest::newRow("the sentence after")
            << "1. 2" << 0 << sentence << int(After) << "2" << 3 << 4;
        QTest::newRow("a line with its feed") << "1\n2" << 0 << line << int(At) << "1\n" << 0 << 2;
        QTest::newRow("the last line at the end")
            << "1\n2" << 3 << line << int(At) << "2" << 2 << 3;
        QTest::newRow("empty text") << "" << 0 << word << int(At) << "" << 0 << 0;
        QTest::newRow("past the end") << "12" << 3 << word << int(At) << "" << -1 << -1;
    }
    void piecesFound() {
        QFETCH(QString, text);
        QFETCH(int, offset);
        QFETCH(int, boundary);
        QFETCH(int, where);
        TEditBox box;
        box.setText(text);
        // Qt keeps the interface and drops it with the widget, so it is not deleted here.
        QAccessibleTextInterface* accessible =
            QAccessible::queryAccessibleInterface(&box)->textInterface();
        const TAnswer answer =
            Ask(accessible, offset, static_cast<TBoundary>(boundary), static_cast<TWhere>(where));
        // QTEST compares with the column of that name in the current row.
        QTEST(answer.Text, "piece");
        QTEST(answer.Start, "start");
        QTEST(answer.End, "end");
    }

    // Every query at every offset of short texts, in an entry box and in a line, answers with a
    // piece of the text.
    void everyQueryAnswered_data() {
        QTest::addColumn<QString>("text");
        for (const char* text : {"", "12", "-7", "1 2", "-", " ", "1  -2 ", "Список L: 12",
                                 "Нет повторений!", "1. 2", "a\n\nb\n", "e\u0301\U0001D7D9"}) {
            QTest::newRow(text) << QString::fromUtf8(text);
        }
    }
    void everyQueryAnswered() {
        QFETCH(QString, text);
        const QList<int> offsets = EveryOffset(static_cast<int>(text.size()));
        TEditBox box;
        box.setText(text);
        Sweep(&box, text, offsets);
        TDisplayLabel label;
        label.SetCaption(text);
        Sweep(&label, text, offsets);
    }

    // A line too long to be read whole is read as its start and its end around an ellipsis: its
    // ends answer as a short line's do.
    void longLineEndsAnswered() {
        QString caption = QStringLiteral("Список L: ");
        // More than twice the limit, so the caption is sure to be shortened. The numbers differ
        // along the line, which makes a piece taken from the wrong place unlikely to match.
        for (int i = 0; caption.size() <= AccessibleTextLimit * 2; ++i) {
            caption += QString::number(i * 7 - 3000);
        }
        TDisplayLabel label;
        label.SetCaption(caption);
        const QString shown = label.Caption().Shortened(AccessibleTextLimit);
        const int size = static_cast<int>(shown.size());
        QList<int> offsets{-1};
        for (int offset = 0; offset <= 40; ++offset) {
            // Each step adds one offset from the start, one from the end and one around the
            // middle. With -1 that makes 124 offsets, and Sweep asks 18 queries at each.
            offsets << offset << size - offset << size / 2 - 20 + offset;
        }
        Sweep(&label, shown, offsets);
    }
};

TAMREL_WINDOW_TEST_MAIN(AccessibleTextTest)

#include "AccessibleTextTest.moc"
