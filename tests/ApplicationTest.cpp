// The application object's own rules: every failure reaches the error box, and the title is taken
// from the program file's name.
#include "Application.h"
#include "ErrorBoxWatcher.h"
#include "IntText.h"
#include "WindowTestCase.h"
#include "WindowTexts.h"

#include <QTest>

#include <stdexcept>

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    // Whatever a handler throws reaches the error box through the guard, with a message even when
    // the failure carries none.
    void guardShowsEveryFailure_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("conversion") << 0 << "'1x' is not a valid integer value.";
        QTest::newRow("standard with a message") << 1 << "disk full.";
        QTest::newRow("standard without a message")
            << 2 << QString::fromUtf16(UnknownErrorText) + ".";
        QTest::newRow("not an exception class") << 3 << QString::fromUtf16(UnknownErrorText) + ".";
    }

    void guardShowsEveryFailure() {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        ErrorBoxWatcher boxes;
        Guard([kind] {
            switch (kind) {
            case 0:
                ConvertToInt32("1x");
                break;
            case 1:
                throw std::runtime_error("disk full");
            case 2:
                throw std::runtime_error("");
            default:
                throw 42;
            }
        });
        QCOMPARE(boxes.Seen, 1);
        QCOMPARE(boxes.Text, shown);
        QCOMPARE(boxes.ButtonCount, 1);
        QCOMPARE(boxes.Icon, QMessageBox::Critical);
    }

    void titleFromProgramFile_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "tamrel"
                               << "tamrel";
        QTest::newRow("directory") << "/usr/bin/tamrel"
                                   << "tamrel";
        QTest::newRow("extension") << "C:/Apps/TAMREL.EXE"
                                   << "Tamrel";
        QTest::newRow("several periods") << "/opt/my.prog.v2"
                                         << "my";
        QTest::newRow("mixed case") << "/x/TaMrEl"
                                    << "Tamrel";
        QTest::newRow("lower first") << "tAMREL"
                                     << "tamrel";
        QTest::newRow("cyrillic") << QStringLiteral("/x/ПРОГРАММА.bin")
                                  << QStringLiteral("Программа");
        QTest::newRow("dot file") << "/x/.hidden"
                                  << "";
    }

    void titleFromProgramFile() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(ApplicationTitle(path), title);
    }
};

TAMREL_WINDOW_TEST_MAIN(ApplicationTest)

#include "ApplicationTest.moc"
