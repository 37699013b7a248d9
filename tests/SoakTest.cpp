// Drives the real window with a long random sequence of typing, Enter, Tab and clicks, and
// checks after every event that what the window shows is what the lists hold. The seed is
// printed, and TAMREL_SOAK_SEED and TAMREL_SOAK_EVENTS repeat or lengthen a run.
#include "Application.h"
#include "ErrorBoxWatcher.h"
#include "IntText.h"
#include "ListTesting.h"
#include "Unit1.h"
#include "WindowTestCase.h"
#include "WindowTesting.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// The result line worked out from the expected lists alone: every value of the first list that
// the second one also holds, once, in the order of its last occurrence in the first.
QString ExpectedResult(const Values_t& first, const Values_t& second) {
    // Walking the first list backwards meets the last occurrence of each value first, so later
    // meetings can be skipped. With {1, 2, 1, 3} and {1, 3} the walk takes 3, then 1, skips 2 and
    // the other 1, and the reversed copy gives "13".
    std::map<std::int32_t, bool> inSecond;
    for (std::int32_t value : second) {
        inSecond[value] = true;
    }
    std::map<std::int32_t, bool> taken;
    Values_t reversed;
    for (auto it = first.rbegin(); it != first.rend(); ++it) {
        if (inSecond.count(*it) != 0 && !taken[*it]) {
            taken[*it] = true;
            reversed.push_back(*it);
        }
    }
    if (reversed.empty()) {
        return QStringLiteral("Нет повторений!");
    }
    return QStringLiteral("Список L: ") +
           Concatenated(Values_t(reversed.rbegin(), reversed.rend()));
}

// An unset variable reads as an empty text, which is no number, so the fallback is used, as it is
// for any other text that does not parse. A 0 does parse and counts as a setting.
unsigned SettingOr(const char* name, unsigned fallback) {
    bool ok = false;
    const unsigned value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : fallback;
}

// Makes the texts and the choices of the run from one generator held by reference, which must
// outlive this object. A seed repeats a run only as long as the draws come in the same order, so
// an added or moved draw changes all that follow it.
class TextSource {
public:
    explicit TextSource(std::mt19937& random) : random_(random) {}

    QString Next() {
        // Pick(9) gives 0 to 8, and the default branch takes the 8.
        switch (Pick(9)) {
        case 0:
            return QString::number(
                std::uniform_int_distribution<std::int32_t>(INT32_MIN, INT32_MAX)(random_));
        case 1:
            return QString::number(Pick(20)); // small values make common ones likely
        case 2:
            return QString::number(-static_cast<int>(Pick(20)));
        case 3:
            // Up to eight hex digits, so all 32 bits occur: $ffffffff stands for -1.
            return QString("$%1").arg(std::uniform_int_distribution<quint32>()(random_), 0, 16);
        case 4:
            return QString(static_cast<qsizetype>(Pick(4)), QLatin1Char(' ')) +
                   QString::number(Pick(100));
        case 5:
            // 15 to 44 digits are too many for 32 bits unless enough of them are leading zeros.
            return Digits(15 + Pick(30));
        case 6: {
            // These are bad alone but need not be rejected: typing adds to what the edit box still
            // holds, so a "-" followed by a 5 can be entered as -5.
            static const char* const bad[] = {"abc", "1e3", "$",  "0x",  "-",   "+", "1,5",
                                              "12 ", "- 1", "$G", "x-1", "--2", " ", "0x1g"};
            return QString(bad[Pick(std::size(bad))]);
        }
        case 7:
            return QString(static_cast<qsizetype>(1 + Pick(3)), QLatin1Char(' '));
        default:
            // One to ten digits fall on both sides of the limit, 2147483647.
            return Digits(1 + Pick(10));
        }
    }

    // Gives 0 to n - 1. The n must be at least 1, since 0 - 1 wraps round to the largest size.
    unsigned Pick(std::size_t n) {
        return static_cast<unsigned>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random_));
    }

private:
    QString Digits(unsigned length) {
        QString digits;
        for (unsigned i = 0; i < length; ++i) {
            digits += QChar(u'0' + static_cast<char16_t>(Pick(10)));
        }
        return digits;
    }

    std::mt19937& random_;
};

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void randomEventsKeepTheWindowTrue() {
        const unsigned seed = SettingOr("TAMREL_SOAK_SEED", QRandomGenerator::global()->generate());
        const unsigned events = SettingOr("TAMREL_SOAK_EVENTS", 20000);
        qInfo("soak: seed %u, %u events (TAMREL_SOAK_SEED=%u repeats this run)", seed, events,
              seed);
        std::mt19937 random(seed);
        TextSource texts(random);

        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        ErrorBoxWatcher boxes(0);

        // The expected state: each event below changes these by the rules the window should
        // follow, and the checks after it compare the two. A failed check ends the run at that
        // event.
        Values_t first, second;
        QString result;
        int errors = 0;
        // Button3 is left out because it closes the window, which would end the run.
        QPushButton* const buttons[] = {form.Button1, form.Button2, form.Button4, form.Button5,
                                        form.Button6};

        for (unsigned event = 0; event < events; ++event) {
            const int which = 1 + static_cast<int>(texts.Pick(2));
            QLineEdit* edit = Side(form, which).Edit;
            Values_t& values = which == 1 ? first : second;
            // Of 20 equally likely values, 6 type, 1 empties the box, 6 press Enter, 2 press Tab
            // and 5 click a button.
            const unsigned action = texts.Pick(20);
            if (action < 6) {
                QTest::keyClicks(edit, texts.Next());
            } else if (action < 7) {
                // What a user does after a typing error: select everything and delete it.
                QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(edit, Qt::Key_Backspace);
            } else if (action < 13) {
                // Read before the key press, because an accepted entry empties the box. ParseInt32
                // decides what is expected, so this run tests how the window handles a verdict and
                // not the parsing itself.
                const QByteArray typed = edit->text().toUtf8();
                const auto value =
                    ParseInt32(std::string_view(typed.constData(), std::size_t(typed.size())));
                QTest::keyClick(edit, Qt::Key_Return);
                if (value) {
                    values.push_back(*value);
                    QVERIFY2(edit->text().isEmpty(), qPrintable(QString::number(seed)));
                } else {
                    ++errors;
                    QVERIFY2(edit->text() == QString::fromUtf8(typed),
                             qPrintable(QString::number(seed)));
                }
            } else if (action < 15) {
                // No widget has the focus while the window is inactive; the form gets the Tab
                // then.
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus != nullptr ? focus : &form, Qt::Key_Tab);
            } else {
                QPushButton* button = buttons[texts.Pick(std::size(buttons))];
                QTest::mouseClick(button, Qt::LeftButton);
                // The expected line is kept as text and changes only here, so entries made after
                // Button4 must leave the shown result as it was. Button1 and Button2 have no
                // branch because they should change nothing.
                if (button == form.Button4) {
                    result = ExpectedResult(first, second);
                } else if (button == form.Button5) {
                    first.clear();
                    result.clear();
                } else if (button == form.Button6) {
                    second.clear();
                    result.clear();
                }
            }

            const QString where = QString("seed %1, event %2").arg(seed).arg(event);
            QVERIFY2(Elements(L1) == first, qPrintable(where + ": L1"));
            QVERIFY2(Elements(L2) == second, qPrintable(where + ": L2"));
            QVERIFY2(form.Label2->text() == Concatenated(first), qPrintable(where + ": Label2"));
            QVERIFY2(form.Label4->text() == Concatenated(second), qPrintable(where + ": Label4"));
            QVERIFY2(form.Label5->text() == result, qPrintable(where + ": Label5"));
            // Both counts run from the start, so a box that opens on an event that should show
            // none is caught at that event.
            QVERIFY2(boxes.Seen == errors, qPrintable(where + ": error boxes"));
        }
        qInfo("soak: %u events, %d error boxes, lists of %zu and %zu at the end", events, errors,
              first.size(), second.size());
    }
};

TAMREL_WINDOW_TEST_MAIN(SoakTest)

#include "SoakTest.moc"
