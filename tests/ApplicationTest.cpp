// The application object's own rules: every failure reaches the error box, the title is taken
// from the program file's name, and the command line asks for the window, its help or its
// version.
#include "Application.h"
#include "CommandLine.h"
#include "ErrorBoxWatcher.h"
#include "IntText.h"
#include "WindowTestCase.h"
#include "WindowTexts.h"

#include <QTest>

#include <new>
#include <stdexcept>

// Checks three independent pieces, Guard, ReadCommandLine and ApplicationTitle, and opens no main
// window for it. Each slot whose name ends in _data fills a table, and Qt Test runs the slot of
// the same name once per row; QFETCH finds the columns by name and type, so both slots of a pair
// must change together. The guard tests put an ErrorBoxWatcher in place first and then read from
// it what box came up.
class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    // Whatever a handler throws reaches the error box through the guard, with a message even when
    // the failure carries none.
    void guardShowsEveryFailure_data() {
        // An index into the switch in guardShowsEveryFailure: a new kind of failure needs a row
        // here and a case there.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("conversion") << 0 << "'1x' is not a valid integer value.";
        QTest::newRow("standard with a message") << 1 << "disk full.";
        // An empty what() must show the same text as a thrown value that carries no text at all.
        QTest::newRow("standard without a message")
            << 2 << QString::fromUtf16(UnknownErrorText) + ".";
        QTest::newRow("not an exception class") << 3 << QString::fromUtf16(UnknownErrorText) + ".";
    }

    void guardShowsEveryFailure() {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        // Must exist before Guard runs, since the box comes up during that call.
        ErrorBoxWatcher boxes;
        Guard([kind] {
            switch (kind) {
            case 0:
                // Expected to throw. Should it return instead, the break leads out of the lambda,
                // no box is seen and the count below fails.
                ConvertToInt32("1x");
                break;
            case 1:
                throw std::runtime_error("disk full");
            case 2:
                throw std::runtime_error("");
            default:
                // An int does not derive from std::exception, so only a catch-all handler can take
                // it.
                throw 42;
            }
        });
        QCOMPARE(boxes.Seen, 1);
        QCOMPARE(boxes.Text, shown);
        QCOMPARE(boxes.ButtonCount, 1);
        QCOMPARE(boxes.Icon, QMessageBox::Critical);
    }

    // Out of memory: the Russian message, whatever the allocator said.
    void guardSaysWhenMemoryRunsOut() {
        ErrorBoxWatcher boxes;
        // std::bad_alloc is itself a std::exception: were it handled like the others, the box
        // would show its what() text and the comparison would fail.
        Guard([] { throw std::bad_alloc(); });
        QCOMPARE(boxes.Seen, 1);
        QCOMPARE(boxes.Text, QString::fromUtf16(OutOfMemoryText) + ".");
        QCOMPARE(boxes.Icon, QMessageBox::Critical);
    }

    // The window takes no arguments; --help and --version are answered in its place, and
    // anything else is named in a complaint.
    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("named"); // what a complaint names
        // Held as int because a row's values must have exactly the type of their column.
        const int window = TCommandLineAnswer::OpenWindow;
        const int help = TCommandLineAnswer::Help;
        const int version = TCommandLineAnswer::Version;
        const int unknown = TCommandLineAnswer::Unknown;
        QTest::newRow("none") << QStringList{} << window << "";
        QTest::newRow("--help") << QStringList{"--help"} << help << "";
        QTest::newRow("-h") << QStringList{"-h"} << help << "";
        QTest::newRow("-?") << QStringList{"-?"} << help << "";
        QTest::newRow("/?") << QStringList{"/?"} << help << "";
        QTest::newRow("--version") << QStringList{"--version"} << version << "";
        QTest::newRow("-v") << QStringList{"-v"} << version << "";
        QTest::newRow("help before version") << QStringList{"-h", "-v"} << help << "";
        QTest::newRow("long unknown") << QStringList{"--verbose"} << unknown << "--verbose";
        QTest::newRow("short unknown") << QStringList{"-x"} << unknown << "-x";
        QTest::newRow("a file") << QStringList{"numbers.txt"} << unknown << "numbers.txt";
        // The unknown argument wins although help comes first, so reading cannot stop at the first
        // argument it recognises.
        QTest::newRow("unknown after help")
            << QStringList{"--help", "--bogus"} << unknown << "--bogus";
        QTest::newRow("cyrillic") << QStringList{QStringLiteral("--справка")} << unknown
                                  << QStringLiteral("--справка");
    }

    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(int, kind);
        QFETCH(QString, named);
        const TCommandLineAnswer answer = ReadCommandLine(arguments);
        // A failed comparison leaves the test here, so the switch below checks the text of the
        // expected kind only.
        QCOMPARE(int(answer.Kind), kind);
        switch (answer.Kind) {
        case TCommandLineAnswer::OpenWindow:
            QVERIFY(answer.Text.isEmpty());
            break;
        case TCommandLineAnswer::Help:
            QVERIFY(answer.Text.startsWith(QStringLiteral("Использование: tamrel")));
            QVERIFY(answer.Text.contains("--version"));
            break;
        case TCommandLineAnswer::Version:
            // The version macro has to be a string literal, as it is joined to its neighbours at
            // compile time.
            QCOMPARE(answer.Text, QStringLiteral("tamrel " TAMREL_VERSION "\n"));
            break;
        case TCommandLineAnswer::Unknown:
            QCOMPARE(answer.Text, QStringLiteral("tamrel: неизвестный параметр «") + named +
                                      QStringLiteral("»\nСправка: tamrel --help\n"));
            break;
        }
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
        // The name is cut at its first period, not its last, which would leave "my.prog".
        QTest::newRow("several periods") << "/opt/my.prog.v2"
                                         << "my";
        QTest::newRow("mixed case") << "/x/TaMrEl"
                                    << "Tamrel";
        // The first letter keeps its case and the rest become small: "tAMREL" gives "t" and
        // "amrel".
        QTest::newRow("lower first") << "tAMREL"
                                     << "tamrel";
        QTest::newRow("cyrillic") << QStringLiteral("/x/ПРОГРАММА.bin")
                                  << QStringLiteral("Программа");
        // With the period in first place nothing is left before it, and the title is empty.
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
